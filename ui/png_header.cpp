#include "ui/png_header.hpp"

namespace zarnu {

namespace {

constexpr std::string_view kSignature = "\x89PNG\r\n\x1a\n";
// Length 13 and type of the image header chunk, which must come first.
constexpr std::string_view kHeaderChunk{"\0\0\0\x0dIHDR", 8};

std::uint32_t big_endian(std::string_view bytes) {
  std::uint32_t value = 0;
  for (const char byte : bytes.substr(0, 4)) value = value << 8 | static_cast<std::uint8_t>(byte);
  return value;
}

}  // namespace

std::optional<PngSize> png_header_size(std::string_view bytes) {
  if (bytes.size() < kPngHeaderSize || !bytes.starts_with(kSignature) ||
      bytes.substr(kSignature.size(), kHeaderChunk.size()) != kHeaderChunk) {
    return std::nullopt;
  }
  return PngSize{big_endian(bytes.substr(16)), big_endian(bytes.substr(20))};
}

bool png_header_acceptable(std::string_view bytes) {
  const std::optional<PngSize> size = png_header_size(bytes);
  return size && size->width >= 1 && size->height >= 1 && size->width <= kMaxPictureSide &&
         size->height <= kMaxPictureSide;
}

}  // namespace zarnu
