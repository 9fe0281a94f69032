// What the Linux back-ends of the ports, the reset signal and the port access tell the user.
#pragma once

#include <string>

namespace zarnu {

// The text a user is shown for a port: the USB product string where there is one, since that is
// what names the device, else the system's description. Null pointers count as empty.
std::string choose_port_description(bool is_usb, const char* usb_product, const char* description);

// How the user gets the right to open device: membership in the "dialout" group.
std::string port_permission_hint(const std::string& device);

// Why device could not be opened, given the errno of the open; with the hint above for EACCES.
std::string port_open_failure_text(const std::string& device, int error);

}  // namespace zarnu
