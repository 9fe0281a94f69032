// The first bytes of a PNG file: enough to know its size before anything decodes it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace zarnu {

// The signature and the image header chunk's length, type, width and height.
constexpr std::size_t kPngHeaderSize = 24;

// Largest side of a step picture that is read at all; a bigger one would cost seconds and
// gigabytes to decode before it is shrunk to a hundred pixels.
constexpr std::uint32_t kMaxPictureSide = 4096;

struct PngSize {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
};

// The size that bytes, the start of a file, declare: none unless they begin with the PNG
// signature followed by a well-formed image header chunk.
std::optional<PngSize> png_header_size(std::string_view bytes);

// Whether a file starting with bytes is a PNG whose sides are between 1 and max_side.
bool png_header_acceptable(std::string_view bytes, std::uint32_t max_side = kMaxPictureSide);

}  // namespace zarnu
