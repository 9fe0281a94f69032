// Lenient UTF-8 repair: every byte sequence becomes valid UTF-8.
#pragma once

#include <string>
#include <string_view>

namespace text {

// Invalid bytes, overlong forms, surrogates and NUL each become U+FFFD; valid text is unchanged.
std::string to_valid_utf8(std::string_view bytes);

bool is_valid_utf8(std::string_view bytes);

}  // namespace text
