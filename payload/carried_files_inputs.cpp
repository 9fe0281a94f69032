// What main hands to the carried files: the payloads linked into this executable (one set per
// executable, see add_payload) and the system's places.
#include "payload/carried_files.hpp"
#include "payload/payload.hpp"
#include "platform/program_directory.hpp"
#include "platform/temp_directory.hpp"

namespace zarnu {

Payloads embedded_payloads() {
  return {FIRMWARE_BASE64, BOSSAC_BASE64, FIRMWARE_HASH, BOSSAC_HASH};
}

PayloadPlaces system_places() {
  return {user_runtime_directory,
          [](std::vector<std::string>& notes) { return system_temp_directory(notes); },
          program_directory};
}

}  // namespace zarnu
