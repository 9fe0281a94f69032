// Serial ports of the system: enumeration through libserialport, the reset signal through termios,
// the right to open a port through access().
#pragma once

#include <optional>
#include <string>

#include "platform/platform.hpp"

class SystemPortScanner : public PortScanner {
 public:
  std::vector<PortInfo> list_ports() override;
};

class TermiosResetSignal : public ResetSignal {
 public:
  void touch(const std::string& device, int baud, std::chrono::milliseconds read_timeout) override;
};

// Answers with port_permission_hint when the user may not open the device.
class PosixPortAccess : public PortAccess {
 public:
  std::optional<std::string> permission_problem(const std::string& device) override;
};

// The text a user is shown for a port: the USB product string where there is one, since that is
// what names the device, else the system's description. Null pointers count as empty.
std::string choose_port_description(bool is_usb, const char* usb_product, const char* description);

// How the user gets the right to open device: membership in the "dialout" group.
std::string port_permission_hint(const std::string& device);

// Why device could not be opened, given the errno of the open; with the hint above for EACCES.
std::string port_open_failure_text(const std::string& device, int error);
