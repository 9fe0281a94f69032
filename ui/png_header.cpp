#include "ui/png_header.hpp"

#include <string>

#include "ui/png_chunks.hpp"

namespace zarnu {

namespace {

constexpr std::uint32_t kHeaderDataSize = 13;

}  // namespace

std::optional<PngSize> png_header_size(std::string_view bytes) {
  if (bytes.size() < kPngHeaderSize || !bytes.starts_with(kPngSignature)) return std::nullopt;
  PngChunkWalker walker;
  bool image_header = false;
  std::string sides;
  walker.take(bytes.substr(0, kPngHeaderSize), [&](PngPart part, std::string_view piece) {
    if (part == PngPart::chunk_head) {
      image_header = walker.chunk().type == "IHDR" && walker.chunk().length == kHeaderDataSize;
    }
    if (part == PngPart::chunk_data) sides.append(piece);
    return image_header || part == PngPart::signature;
  });
  if (!image_header) return std::nullopt;
  return PngSize{png_big_endian(sides), png_big_endian(sides.substr(4))};
}

bool png_header_acceptable(std::string_view bytes, std::uint32_t max_side) {
  const std::optional<PngSize> size = png_header_size(bytes);
  return size && size->width >= 1 && size->height >= 1 && size->width <= max_side &&
         size->height <= max_side;
}

}  // namespace zarnu
