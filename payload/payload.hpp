// The payloads this build carries: the firmware image and the flash tool, each as one line of
// base64 text with the hash of its decoded bytes, and the firmware's version label. The text is
// linked in and the hashes are computed by the build (see payload/CMakeLists.txt), one set per
// executable.
#pragma once

#include <string>
#include <string_view>

#include "payload/content_hash.hpp"

namespace zarnu {

extern const std::string_view FIRMWARE_BASE64;
extern const std::string_view BOSSAC_BASE64;
extern const ContentHash FIRMWARE_HASH;
extern const ContentHash BOSSAC_HASH;
extern const std::string_view FIRMWARE_NAME;

// The label shown to the user for a firmware name: the name itself, or "Unbekannt" when empty.
std::string version_label(std::string_view firmware_name);

}  // namespace zarnu
