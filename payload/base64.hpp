// Base64 as in RFC 4648: standard alphabet, "=" padding, no line breaks.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace zarnu::base64 {

std::string encode(std::string_view bytes);

// Strict: the text must be a whole number of 4-character groups of the alphabet, with "=" only
// as padding at the very end. Returns none for anything else.
std::optional<std::string> decode(std::string_view text);

// The same, for texts too large to hold decoded as a whole: hands the bytes to sink in pieces of
// at most piece_chars / 4 * 3 as they are decoded. Returns false at the first bad group; the
// pieces handed on before it are then worthless.
bool decode_pieces(std::string_view text, const std::function<void(std::string_view)>& sink,
                   std::size_t piece_chars = std::size_t{1} << 18);

// The number of bytes that a valid text decodes to.
std::size_t decoded_size(std::string_view text);

}  // namespace zarnu::base64
