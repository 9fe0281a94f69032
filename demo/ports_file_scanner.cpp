#include "demo/ports_file_scanner.hpp"

#include <fstream>
#include <iterator>
#include <string>

namespace zarnu {

std::vector<PortInfo> parse_ports_file(std::string_view content) {
  std::vector<PortInfo> ports;
  while (!content.empty()) {
    const std::size_t end = std::min(content.find('\n'), content.size());
    const std::string_view line = content.substr(0, end);
    content.remove_prefix(std::min(end + 1, content.size()));
    const std::size_t tab = line.find('\t');
    if (tab == std::string_view::npos || tab == 0) continue;
    ports.push_back({std::string(line.substr(0, tab)), std::string(line.substr(tab + 1))});
  }
  return ports;
}

std::vector<PortInfo> PortsFileScanner::list_ports() {
  std::ifstream in(file_, std::ios::binary);
  if (!in) return {};  // the simulator removes the file while no port is present
  const std::string content{std::istreambuf_iterator<char>(in), {}};
  return parse_ports_file(content);
}

}  // namespace zarnu
