#include "platform/system_platform.hpp"

namespace zarnu {

// Windows has no group that grants the ports: every user may open them.
std::optional<std::string> SystemPortAccess::permission_problem(const std::string& /*device*/) {
  return std::nullopt;
}

}  // namespace zarnu
