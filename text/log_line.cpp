/*
 * Copies a line byte by byte and counts characters by their first bytes, so that a break never
 * splits a UTF-8 character.
 */
#include "text/log_line.hpp"

namespace zarnu {

std::string log_entry(std::string_view line, std::size_t max_chars) {
  std::string entry;
  entry.reserve(line.size() + line.size() / max_chars + 1);
  std::size_t chars = 0;
  for (const char byte : line) {
    const bool starts_char = (static_cast<unsigned char>(byte) & 0xC0) != 0x80;
    // Checked before the next character is added: a line of exactly max_chars gets only its final
    // break.
    if (starts_char && chars == max_chars) {
      entry += '\n';
      chars = 0;
    }
    if (starts_char) ++chars;
    entry += byte;
  }
  entry += '\n';
  return entry;
}

}  // namespace zarnu
