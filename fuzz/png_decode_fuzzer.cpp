// The step pictures' PNG decoder on any bytes: it never reads or writes out of bounds, and a
// picture it gives has the size that the header check read off the same bytes, within the bound.
#include <string_view>

#include "fuzz/check.hpp"
#include "ui/png_decode.hpp"
#include "ui/png_header.hpp"

namespace {

// Smaller than the program's bound, so that a header alone cannot make each run allocate tens of
// megabytes; the decoder takes the same paths.
constexpr std::uint32_t kMaxSide = 256;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::optional<RgbaImage> image = decode_png(bytes, kMaxSide);
  if (!image) return 0;
  const std::optional<PngSize> declared = png_header_size(bytes);
  check(declared && static_cast<std::uint32_t>(image->width) == declared->width &&
            static_cast<std::uint32_t>(image->height) == declared->height,
        "the picture has the size its header declares");
  check(image->width >= 1 && image->height >= 1 && declared->width <= kMaxSide &&
            declared->height <= kMaxSide,
        "the picture lies within the bound");
  check(image->pixels.size() == static_cast<std::size_t>(image->width) * image->height * 4,
        "four bytes per pixel");
  return 0;
}
