// Members of KV510FlasherGUI: the carried files, written out at start.
#include <iostream>
#include <utility>

#include "app/app.hpp"

namespace zarnu {

void KV510FlasherGUI::extract_files() {
  ExtractedFiles files = carried_files.finish_extraction(std::cout);
  firmware_file = std::move(files.firmware_file);
  bossac_path = std::move(files.bossac_path);
  extraction_failure = std::move(files.failure);
}

}  // namespace zarnu
