#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

namespace zarnu::sim {

struct SambaCommand {
  char letter = 0;
  std::uint32_t address = 0;       // the number before ',' or, without ',', the only number
  std::uint32_t value = 0;         // the number after ','
  std::vector<std::uint8_t> data;  // what follows an S command
};

// Splits the loader's input stream into commands, the way the loader's own reader does: hex
// digits accumulate, ',' moves the number to the address, '#' executes, any other byte but 0xFF
// is the command letter. S is followed by `value` raw bytes. Input may arrive in any pieces.
class SambaParser {
 public:
  using Handler = std::function<void(const SambaCommand&)>;

  void feed(std::span<const std::uint8_t> input, const Handler& handle);
  // Drops a half-received command, e.g. when the client went away.
  void clear();

 private:
  void take(std::uint8_t byte, const Handler& handle);
  void finish(const Handler& handle);

  SambaCommand current_;
  std::uint32_t number_ = 0;
  bool has_comma_ = false;
  bool in_data_ = false;
};

}  // namespace zarnu::sim
