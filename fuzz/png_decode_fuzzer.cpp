// The step pictures' PNG decoder on any bytes: it never reads or writes out of bounds, a picture
// it gives has the size that the header check read off the same bytes, within the bound, it never
// holds more memory than the image header and the size of the bytes allow, and the bytes in two
// pieces give what they give whole.
#include <string_view>

#include "fuzz/check.hpp"
#include "fuzz/counted_allocations.hpp"
#include "ui/png_data_meter.hpp"
#include "ui/png_decode.hpp"
#include "ui/png_header.hpp"

namespace zarnu {

namespace {

// Smaller than the program's bound, so that a header alone cannot make each run allocate tens of
// megabytes; the decoder takes the same paths.
constexpr std::uint32_t kMaxSide = 256;

// What stb_image may hold at once: the compressed data (in a buffer that doubles), the inflated
// data (in one that doubles from a guess below its size when interlaced), and a few pictures of
// 8 bytes a pixel while it de-interlaces and converts.
std::size_t memory_bound(std::string_view bytes) {
  constexpr std::size_t kSmall = 64 << 10;
  const std::optional<PngSize> size = png_header_size(bytes);
  const std::optional<std::uint64_t> data =
      size ? png_image_data_size(bytes.substr(16, 13)) : std::nullopt;
  if (!data) return 2 * bytes.size() + kSmall;
  return 2 * bytes.size() + kSmall + 2 * *data + 4 * std::size_t{8} * size->width * size->height;
}

int test_one_input(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  reset_counted_peak();
  const std::optional<RgbaImage> image = decode_png(bytes, kMaxSide);
  check(counted_peak() <= memory_bound(bytes),
        "the decoder holds no more than the image header and the input's size allow");
  PngDecoder in_two(kMaxSide);
  const std::optional<RgbaImage> again =
      in_two.take(bytes.substr(0, size / 2)) && in_two.take(bytes.substr(size / 2))
          ? in_two.finish()
          : std::nullopt;
  check(again.has_value() == image.has_value() && (!image || again->pixels == image->pixels),
        "the same picture from the bytes in two pieces");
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

}  // namespace

}  // namespace zarnu

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return zarnu::test_one_input(data, size);
}
