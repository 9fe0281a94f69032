#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace zarnu::sim {

struct PortEntry {
  std::filesystem::path device;
  std::string description;
};

// One line per present port: device, TAB, description. No ports: no file.
void publish_ports(const std::filesystem::path& file, const std::vector<PortEntry>& ports);

}  // namespace zarnu::sim
