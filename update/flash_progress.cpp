/*
 * Reads the integer in front of a line's first percent sign and maps it onto the bar.
 */
#include "update/flash_progress.hpp"

#include "text/text.hpp"

namespace zarnu {

namespace {

std::string_view last_word(std::string_view text) {
  // Trimmed first: in "50 %" the blank before the sign would otherwise leave an empty last word.
  text = text::trim(text);
  const std::size_t before = text.find_last_of(text::kWhiteSpace);
  return before == std::string_view::npos ? text : text.substr(before + 1);
}

std::optional<double> decimal_integer(std::string_view word) {
  double sign = 1;
  if (!word.empty() && (word.front() == '+' || word.front() == '-')) {
    if (word.front() == '-') sign = -1;
    word.remove_prefix(1);
  }
  if (word.empty()) return std::nullopt;
  // A double, so a long run of digits loses precision instead of overflowing an integer.
  double value = 0;
  for (const char c : word) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return sign * value;
}

}  // namespace

std::optional<double> flash_progress(std::string_view line) {
  const std::size_t percent = line.find('%');
  if (percent == std::string_view::npos) return std::nullopt;
  const std::optional<double> p = decimal_integer(last_word(line.substr(0, percent)));
  if (!p) return std::nullopt;
  // 0 gives 70, 50 gives 82.5 and 100 gives 95.
  return 70 + *p * 0.25;
}

}  // namespace zarnu
