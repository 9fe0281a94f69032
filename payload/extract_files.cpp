#include <iostream>
#include <utility>

#include "app/app.hpp"
#include "payload/extraction.hpp"
#include "payload/payload.hpp"
#include "platform/files.hpp"

void KV510FlasherGUI::extract_files() {
  const PayloadPlaces places{[] { return std::filesystem::temp_directory_path(); },
                             [] { return program_directory(); }};
  ExtractedFiles files = extract_payloads({FIRMWARE_BASE64, BOSSAC_BASE64}, places, std::cout);
  firmware_file = std::move(files.firmware_file);
  bossac_path = std::move(files.bossac_path);
}
