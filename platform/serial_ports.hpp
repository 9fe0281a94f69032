// Serial ports of the system: enumeration through libserialport, the reset signal through termios.
#pragma once

#include "platform/platform.hpp"

class SystemPortScanner : public PortScanner {
 public:
  std::vector<PortInfo> list_ports() override;
};

class TermiosResetSignal : public ResetSignal {
 public:
  void touch(const std::string& device, int baud, std::chrono::milliseconds read_timeout) override;
};
