/*
 * Asks the kernel through access() and reports only EACCES; a missing device passes as no problem
 * here.
 */
#include <unistd.h>

#include <cerrno>

#include "platform/port_texts_linux.hpp"
#include "platform/system_platform.hpp"

namespace zarnu {

std::optional<std::string> SystemPortAccess::permission_problem(const std::string& device) {
  if (::access(device.c_str(), R_OK | W_OK) != 0 && errno == EACCES) {
    return port_permission_hint(device);
  }
  return std::nullopt;
}

}  // namespace zarnu
