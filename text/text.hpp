// Text as the log shows it: lenient UTF-8 repair, and white space as the flash tool's output uses
// it.
#pragma once

#include <string>
#include <string_view>

namespace zarnu::text {

// Invalid bytes, overlong forms, surrogates and NUL each become U+FFFD; valid text is unchanged.
std::string to_valid_utf8(std::string_view bytes);

bool is_valid_utf8(std::string_view bytes);

// ASCII blanks, tabs and line ends.
inline constexpr std::string_view kWhiteSpace = " \t\n\v\f\r";

inline std::string_view trim(std::string_view text) {
  const std::size_t first = text.find_first_not_of(kWhiteSpace);
  if (first == std::string_view::npos) return {};
  const std::size_t last = text.find_last_not_of(kWhiteSpace);
  return text.substr(first, last - first + 1);
}

}  // namespace zarnu::text
