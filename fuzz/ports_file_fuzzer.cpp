// The demo's reader of the simulated watch's ports file: whatever the file holds, each port has
// a device name and no field runs over a line, and writing the ports back gives them again.
#include <string>
#include <vector>

#include "demo/ports_file_scanner.hpp"
#include "fuzz/check.hpp"

namespace zarnu {

namespace {

// The simulator's format: device, TAB, description, line feed.
std::string format(const std::vector<PortInfo>& ports) {
  std::string text;
  for (const PortInfo& port : ports) text += port.device + '\t' + port.description + '\n';
  return text;
}

bool same(const std::vector<PortInfo>& a, const std::vector<PortInfo>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i].device != b[i].device || a[i].description != b[i].description) return false;
  }
  return true;
}

int test_one_input(const std::uint8_t* data, std::size_t size) {
  const std::string content(reinterpret_cast<const char*>(data), size);
  const std::vector<PortInfo> ports = parse_ports_file(content);
  for (const PortInfo& port : ports) {
    check(!port.device.empty(), "every port has a device name");
    check(port.device.find_first_of("\t\n") == std::string::npos, "device name is one field");
    check(port.description.find('\n') == std::string::npos, "description is one line");
  }
  check(same(parse_ports_file(format(ports)), ports), "written back, the ports read the same");
  return 0;
}

}  // namespace

}  // namespace zarnu

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return zarnu::test_one_input(data, size);
}
