#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "sim/chip.hpp"
#include "sim/samba_parser.hpp"

namespace zarnu::sim {

struct MonitorOptions {
  // Announce and serve the X, Y and Z commands in the version string's "[Arduino:XYZ]" tag.
  bool extensions = true;
  // Fault injection: after this many commands the loader hangs, neither acting nor answering.
  std::optional<std::uint64_t> hang_after;
};

// The SAM-BA monitor of the watch's loader, as spoken over USB (no XMODEM, no echo).
class SambaMonitor {
 public:
  SambaMonitor(Chip& chip, MonitorOptions options);

  // Runs every command completed by `input` and returns what the loader sends back.
  std::string feed(std::span<const std::uint8_t> input);
  // The client went away: a half-received command is dropped.
  void disconnect() { parser_.clear(); }
  // How many chip erases (the X command) and page writes (Y from the buffer) it has run.
  std::uint64_t erases() const { return erases_; }
  std::uint64_t writes() const { return writes_; }

 private:
  void execute(const SambaCommand& command, std::string& reply);
  void execute_extension(const SambaCommand& command, std::string& reply);
  std::string read_reply(std::uint32_t value, unsigned width) const;

  Chip& chip_;
  MonitorOptions options_;
  SambaParser parser_;
  std::uint64_t commands_seen_ = 0;
  bool terminal_mode_ = false;
  std::uint32_t copy_buffer_ = 0;
  std::uint64_t erases_ = 0;
  std::uint64_t writes_ = 0;
};

}  // namespace zarnu::sim
