#pragma once

#include <poll.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "sim/pty_port.hpp"

namespace zarnu::sim {

// A serial device that is not the watch: it answers nothing and keeps every byte it receives in
// its dump file, so that a test can tell whether anybody wrote to it.
class SilentDevice {
 public:
  // Writes the (empty) dump at once.
  SilentDevice(std::filesystem::path link, std::optional<std::filesystem::path> dump);

  const std::filesystem::path& link() const { return port_.link(); }
  // What poll() must watch for this device.
  void add_poll_fds(std::vector<pollfd>& fds) const;
  // Takes what arrived and notes a client that came or went.
  void serve();

 private:
  void write_dump() const;

  PtyPort port_;
  std::optional<std::filesystem::path> dump_;
  std::string received_;
};

}  // namespace zarnu::sim
