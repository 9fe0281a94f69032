/*
 * Cuts a byte stream into commands with a state machine whose state outlives each call. take reads
 * the text part byte by byte; for an S command with a length, feed then copies raw bytes in
 * blocks. Both ways end in finish, which hands the command over.
 */
#include "sim/samba_parser.hpp"

#include <algorithm>

namespace zarnu::sim {

namespace {

int hex_value(std::uint8_t byte) {
  if (byte >= '0' && byte <= '9') return byte - '0';
  if (byte >= 'a' && byte <= 'f') return byte - 'a' + 10;
  if (byte >= 'A' && byte <= 'F') return byte - 'A' + 10;
  return -1;
}

}  // namespace

void SambaParser::feed(std::span<const std::uint8_t> input, const Handler& handle) {
  while (!input.empty()) {
    if (in_data_) {
      // At least 1, since in_data_ needs a value above 0 and ends when the data is complete; the
      // loop therefore always advances.
      const std::size_t wanted = current_.value - current_.data.size();
      const std::size_t taken = std::min(wanted, input.size());
      current_.data.insert(current_.data.end(), input.begin(), input.begin() + taken);
      input = input.subspan(taken);
      if (current_.data.size() == current_.value) finish(handle);
      continue;
    }
    take(input.front(), handle);
    input = input.subspan(1);
  }
}

void SambaParser::clear() {
  current_ = {};
  number_ = 0;
  has_comma_ = false;
  in_data_ = false;
}

void SambaParser::take(std::uint8_t byte, const Handler& handle) {
  if (const int digit = hex_value(byte); digit >= 0) {
    number_ = number_ << 4 | static_cast<std::uint32_t>(digit);
  } else if (byte == ',') {
    current_.address = number_;
    number_ = 0;
    has_comma_ = true;
  } else if (byte == '#') {
    if (has_comma_) {
      current_.value = number_;
    } else {
      current_.address = number_;
    }
    in_data_ = current_.letter == 'S' && current_.value > 0;
    if (!in_data_) finish(handle);
  } else if (byte != 0xFF) {
    current_.letter = static_cast<char>(byte);
    number_ = 0;
    has_comma_ = false;
  }
}

void SambaParser::finish(const Handler& handle) {
  const SambaCommand done = std::move(current_);
  // Clearing before the handler runs keeps this command out of the next one, even if the handler
  // throws.
  clear();
  handle(done);
}

}  // namespace zarnu::sim
