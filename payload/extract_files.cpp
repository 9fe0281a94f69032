#include <iostream>
#include <utility>

#include "app/app.hpp"
#include "payload/payload.hpp"
#include "platform/program_directory.hpp"
#include "platform/temp_directory.hpp"

namespace zarnu {

PayloadTexts embedded_payloads() {
  return {FIRMWARE_BASE64, BOSSAC_BASE64, FIRMWARE_HASH, BOSSAC_HASH};
}

PayloadPlaces system_places() {
  return {user_runtime_directory,
          [](std::vector<std::string>& notes) { return system_temp_directory(notes); },
          program_directory};
}

void KV510FlasherGUI::extract_files() {
  ExtractedFiles files = carried_files.finish_extraction(std::cout);
  firmware_file = std::move(files.firmware_file);
  bossac_path = std::move(files.bossac_path);
  extraction_failure = std::move(files.failure);
}

}  // namespace zarnu
