// The demo's port scanner: the ports that the simulated watch lists in its ports file.
#pragma once

#include <filesystem>

#include "platform/platform.hpp"

namespace zarnu {

// One port per line: the device name, a TAB, the description. No file means no ports.
std::vector<PortInfo> parse_ports_file(std::string_view content);

class PortsFileScanner : public PortScanner {
 public:
  explicit PortsFileScanner(std::filesystem::path file) : file_(std::move(file)) {}
  std::vector<PortInfo> list_ports() override;

 private:
  std::filesystem::path file_;
};

}  // namespace zarnu
