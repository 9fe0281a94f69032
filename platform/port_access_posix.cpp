/*
 * Tests read and write access to a port without opening it, and words the advice shown on refusal.
 */
#include <unistd.h>

#include <cerrno>

#include "platform/port_texts_posix.hpp"
#include "platform/system_platform.hpp"

std::string port_permission_hint(const std::string& device) {
  return "Keine Berechtigung für " + device +
         ": Der Benutzer muss Mitglied der Gruppe \"dialout\" sein (z. B. mit \"sudo usermod -a -G "
         "dialout $USER\") und sich danach einmal ab- und wieder anmelden.";
}

std::optional<std::string> SystemPortAccess::permission_problem(const std::string& device) {
  // errno counts only after a failed call, hence the order of the two tests.
  if (::access(device.c_str(), R_OK | W_OK) != 0 && errno == EACCES) {
    return port_permission_hint(device);
  }
  return std::nullopt;
}
