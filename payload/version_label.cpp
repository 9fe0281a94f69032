#include "payload/payload.hpp"

namespace zarnu {

std::string version_label(std::string_view firmware_name) {
  return firmware_name.empty() ? std::string("Unbekannt") : std::string(firmware_name);
}

}  // namespace zarnu
