// The check of a step picture's PNG header: a size is read only off the fixed layout of the
// signature and the image header chunk, and only sides from 1 to the bound pass.
#include <string>

#include "fuzz/check.hpp"
#include "ui/png_header.hpp"

namespace zarnu {

namespace {

std::string big_endian(std::uint32_t value) {
  std::string bytes;
  for (int shift = 24; shift >= 0; shift -= 8) bytes += static_cast<char>(value >> shift & 0xFF);
  return bytes;
}

std::string header_of(PngSize size) {
  return std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16) + big_endian(size.width) +
         big_endian(size.height);
}

int test_one_input(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::optional<PngSize> declared = png_header_size(bytes);
  if (declared) {
    check(bytes.substr(0, kPngHeaderSize) == header_of(*declared), "size read off the header");
  }
  const bool in_bounds = declared && declared->width >= 1 && declared->height >= 1 &&
                         declared->width <= kMaxPictureSide && declared->height <= kMaxPictureSide;
  check(png_header_acceptable(bytes) == in_bounds, "only sides from 1 to the bound pass");
  return 0;
}

}  // namespace

}  // namespace zarnu

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return zarnu::test_one_input(data, size);
}
