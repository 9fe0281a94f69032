// The system's serial ports, each with the texts that name it.
#pragma once

#include <string>
#include <vector>

namespace zarnu {

struct PortInfo {
  std::string device;
  // The system's name for the port (on Windows its friendly name).
  std::string description;
  // The device's own name for itself as its bus reports it (the USB product string), where the
  // system gives it apart from the description; Windows without a vendor driver calls every USB
  // serial port "USB Serial Device (COMn)" and names the watch only here.
  std::string bus_description{};
};

class PortScanner {
 public:
  virtual ~PortScanner() = default;
  // Every serial port, in the system's order. Throws std::runtime_error when enumeration fails.
  virtual std::vector<PortInfo> list_ports() = 0;
};

}  // namespace zarnu
