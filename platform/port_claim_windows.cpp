/*
 * Builds one event name per port and uses the event's mere existence as the claim; it is never
 * signalled or waited on.
 */
#include "platform/port_claim_windows.hpp"

#include <windows.h>

#include <stdexcept>

#include "platform/win32_text.hpp"

namespace zarnu {

std::wstring port_claim_name(const std::string& device) {
  // "com6" gives "Local\zarnu-updater-port-COM6"; the Local prefix confines the name to the
  // session.
  std::wstring name = L"Local\\zarnu-updater-port-";
  for (const wchar_t c : to_utf16(device)) {
    // A backslash would name another namespace; COM6 and com6 are one port.
    name += c == L'\\' ? L'_' : static_cast<wchar_t>(::towupper(c));
  }
  return name;
}

UniqueHandle create_port_claim(const std::string& device) {
  SECURITY_ATTRIBUTES inheritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  UniqueHandle claim(::CreateEventW(&inheritable, TRUE, FALSE, port_claim_name(device).c_str()));
  if (!claim.valid()) {
    throw std::runtime_error("Der Port " + device +
                             " lässt sich nicht belegen: " + win32_error_text(::GetLastError()));
  }
  // CreateEventW succeeds on an existing event too and hands back a handle to it; only the last
  // error tells the two apart.
  if (::GetLastError() == ERROR_ALREADY_EXISTS) return UniqueHandle();
  return claim;
}

bool port_claimed(const std::string& device) {
  const UniqueHandle claim(::OpenEventW(SYNCHRONIZE, FALSE, port_claim_name(device).c_str()));
  return claim.valid();
}

}  // namespace zarnu
