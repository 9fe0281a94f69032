#include <iostream>
#include <utility>

#include "app/app.hpp"
#include "payload/extraction.hpp"
#include "payload/payload.hpp"
#include "platform/program_directory.hpp"
#include "platform/temp_directory.hpp"

void KV510FlasherGUI::extract_files() {
  const PayloadPlaces places{[] { return system_temp_directory(); },
                             [] { return program_directory(); }};
  ExtractedFiles files = extract_payloads({FIRMWARE_BASE64, BOSSAC_BASE64}, places, std::cout);
  firmware_file = std::move(files.firmware_file);
  bossac_path = std::move(files.bossac_path);
}
