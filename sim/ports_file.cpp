/*
 * Writes the list of present ports as text in one atomic step, or removes the file when the list
 * is empty.
 */
#include "sim/ports_file.hpp"

#include <cstdint>
#include <span>

#include "sim/atomic_file.hpp"

namespace zarnu::sim {

namespace {

std::string format_ports(const std::vector<PortEntry>& ports) {
  std::string text;
  for (const PortEntry& port : ports) text += port.device.string() + '\t' + port.description + '\n';
  return text;
}

}  // namespace

void publish_ports(const std::filesystem::path& file, const std::vector<PortEntry>& ports) {
  if (ports.empty()) {
    // A file that is already absent is no error here; other failures throw.
    std::filesystem::remove(file);
    return;
  }
  const std::string text = format_ports(ports);
  write_file_atomically(file,
                        std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

}  // namespace zarnu::sim
