/*
 * Runs the loader's commands against the simulated chip and builds the bytes it sends back. The
 * parser calls back once per complete command; execute serves the basic letters and passes others
 * to execute_extension if extensions are on, and feed joins the answers in command order. Terminal
 * mode, the copy buffer address and the counters persist between calls, also across a disconnect.
 */
#include "sim/samba_monitor.hpp"

#include <algorithm>
#include <cstdio>

#include "sim/crc16_xmodem.hpp"

namespace zarnu::sim {

namespace {

constexpr char kVersionWithExtensions[] = "v2.0 [Arduino:XYZ] Mar 16 2021 12:00:00";
constexpr char kVersionPlain[] = "v2.0 Mar 16 2021 12:00:00";
constexpr char kNewline[] = "\n\r";
// A read longer than the whole flash can only be a garbled command; cap it to stay bounded.
constexpr std::uint32_t kLongestRead = kFlashSize;

std::string hex_text(std::uint32_t value, unsigned digits) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%0*x%s", static_cast<int>(digits), value, kNewline);
  return text;
}

}  // namespace

SambaMonitor::SambaMonitor(Chip& chip, MonitorOptions options) : chip_(chip), options_(options) {}

std::string SambaMonitor::feed(std::span<const std::uint8_t> input) {
  std::string reply;
  parser_.feed(input, [&](const SambaCommand& command) {
    // A chip in reset runs nothing more; a hung loader does nothing at all.
    if (chip_.reset_requested()) return;
    // With hang_after at 2, two commands run and the third finds commands_seen_ at 2. The counter
    // then stands still, so the hang is permanent.
    if (options_.hang_after && commands_seen_ >= *options_.hang_after) return;
    ++commands_seen_;
    std::string answer;
    execute(command, answer);
    // In terminal mode every answer is framed for a human at a terminal.
    if (terminal_mode_ && command.letter != 'T') answer = kNewline + answer + ">";
    reply += answer;
  });
  return reply;
}

void SambaMonitor::execute(const SambaCommand& command, std::string& reply) {
  const std::uint32_t address = command.address;
  const std::uint32_t value = command.value;
  switch (command.letter) {
    case 'N':
      // Leaving terminal mode is silent: this sends nothing, and feed tests the mode only after it
      // has been cleared, so it adds no prompt either.
      if (!terminal_mode_) reply = kNewline;
      terminal_mode_ = false;
      break;
    case 'T':
      terminal_mode_ = true;
      reply = kNewline;
      break;
    case 'V':
      reply = std::string(options_.extensions ? kVersionWithExtensions : kVersionPlain) + kNewline;
      break;
    case 'w':
      reply = read_reply(chip_.read32(address), 4);
      break;
    case 'h':
      reply = read_reply(chip_.read16(address), 2);
      break;
    case 'o':
      reply = read_reply(chip_.read8(address), 1);
      break;
    case 'W':
      chip_.write32(address, value);
      break;
    case 'H':
      chip_.write16(address, static_cast<std::uint16_t>(value));
      break;
    case 'O':
      chip_.write8(address, static_cast<std::uint8_t>(value));
      break;
    case 'S':
      chip_.write(address, command.data);
      break;
    case 'R': {
      const auto bytes = chip_.read(address, std::min(value, kLongestRead));
      reply.assign(bytes.begin(), bytes.end());
      break;
    }
    case 'G':
      chip_.go(address);
      break;
    default:
      // Without extensions X, Y and Z are treated like any unknown letter: no action and no answer
      // of their own.
      if (options_.extensions) execute_extension(command, reply);
      break;
  }
}

void SambaMonitor::execute_extension(const SambaCommand& command, std::string& reply) {
  const std::uint32_t address = command.address;
  const std::uint32_t value = command.value;
  switch (command.letter) {
    case 'X':
      chip_.nvmctrl().erase_rows_from(address);
      ++erases_;
      reply = std::string("X") + kNewline;
      break;
    case 'Y':
      // A copy takes two commands. A value of 0 stores the address as the source; a later nonzero
      // value programs that many bytes from there to its own address. The source stays set for
      // further writes.
      if (value == 0) {
        copy_buffer_ = address;
      } else {
        chip_.nvmctrl().program(address, chip_.read(copy_buffer_, std::min(value, kSramSize)));
        ++writes_;
      }
      reply = std::string("Y") + kNewline;
      break;
    case 'Z': {
      const auto bytes = chip_.read(address, std::min(value, kLongestRead));
      char text[16];
      // The checksum is padded to eight digits: 0x1A2B is sent as Z00001A2B#.
      std::snprintf(text, sizeof text, "Z%08X#%s", crc16_xmodem(bytes), kNewline);
      reply = text;
      break;
    }
    default:
      break;
  }
}

std::string SambaMonitor::read_reply(std::uint32_t value, unsigned width) const {
  if (terminal_mode_) return hex_text(value, 2 * width);
  std::string bytes;
  // Lowest byte first: 0x12345678 with width 4 leaves as 78 56 34 12. Terminal mode shows the same
  // value as the text 0x12345678, two digits per byte.
  for (unsigned i = 0; i < width; ++i) bytes += static_cast<char>(value >> (8 * i) & 0xFF);
  return bytes;
}

}  // namespace zarnu::sim
