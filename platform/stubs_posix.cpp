// Placeholder until the POSIX back-ends land.
#include <stdexcept>

#include "platform/serial_ports.hpp"
#include "platform/tool_runner.hpp"

// An empty list reads as a system without ports, not as a failure.
std::vector<PortInfo> SystemPortScanner::list_ports() { return {}; }
void TermiosResetSignal::touch(const std::string&, int, std::chrono::milliseconds) {}
SpawnToolRunner::SpawnToolRunner() = default;
int SpawnToolRunner::run(const std::vector<std::string>&,
                         const std::function<void(std::string_view)>&) {
  // Throws because any number returned would pass for an exit status.
  throw std::runtime_error("not built yet");
}
