// White space as the flash tool's output uses it: ASCII blanks, tabs and line ends.
#pragma once

#include <string_view>

namespace text {

inline constexpr std::string_view kWhiteSpace = " \t\n\v\f\r";

inline std::string_view trim(std::string_view text) {
  const std::size_t first = text.find_first_not_of(kWhiteSpace);
  if (first == std::string_view::npos) return {};
  const std::size_t last = text.find_last_not_of(kWhiteSpace);
  return text.substr(first, last - first + 1);
}

}  // namespace text
