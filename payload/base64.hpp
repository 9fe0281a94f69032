// Base64 as in RFC 4648: standard alphabet, "=" padding, no line breaks.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace base64 {

std::string encode(std::string_view bytes);

// Strict: the text must be a whole number of 4-character groups of the alphabet, with "=" only
// as padding at the very end. Returns none for anything else.
std::optional<std::string> decode(std::string_view text);

}  // namespace base64
