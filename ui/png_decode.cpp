#include "ui/png_decode.hpp"

#include <climits>
#include <memory>
#include <string>

#include "ui/png_data_meter.hpp"

// stb_image, header only (Debian's libstb-dev): the same code on every system, and safe on any
// thread. Only its PNG reader, from memory; its functions stay private to this file.
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#define STBI_NO_HDR
#include <stb/stb_image.h>

namespace zarnu {

namespace {

struct StbFree {
  void operator()(stbi_uc* pixels) const { stbi_image_free(pixels); }
};

std::uint32_t big_endian(std::string_view bytes) {
  std::uint32_t value = 0;
  for (const char byte : bytes.substr(0, 4)) value = value << 8 | static_cast<std::uint8_t>(byte);
  return value;
}

// The chunks as stb_image can take them, or none when one before the end chunk runs past the end
// of the bytes. stb_image makes its buffer for the image data as large as a data chunk says before
// it reads the chunk, so a file of a hundred bytes could make it ask for gigabytes. And it makes
// that buffer only at the first data chunk with bytes in it: an empty one before is copied into a
// buffer that does not exist yet, which is undefined even for no bytes. Empty data chunks after the
// first chunk carry nothing, so they are left out.
std::optional<std::string> chunks_for_stb(std::string_view png) {
  constexpr std::size_t kSignature = 8, kHead = 8, kFrame = 12;  // length and type; and CRC
  std::size_t at = std::min(kSignature, png.size());
  std::string out(png.substr(0, at));
  while (at + kHead <= png.size()) {
    const std::uint32_t length = big_endian(png.substr(at));
    const std::string_view type = png.substr(at + 4, 4);
    if (kFrame + length > png.size() - at) return std::nullopt;
    const bool first = at == kSignature;  // must stay the image header, or stb_image refuses
    if (first || length != 0 || type != "IDAT") out.append(png.substr(at, kFrame + length));
    at += kFrame + length;
    if (type == "IEND") break;
  }
  out.append(png.substr(at));
  return out;
}

}  // namespace

std::optional<RgbaImage> decode_png(std::string_view bytes, std::uint32_t max_side) {
  if (bytes.size() > INT_MAX) return std::nullopt;
  // Before stb_image sees the data: it would grow its buffer for whatever the data inflates to.
  if (PngDataMeter meter; !meter.take(bytes)) return std::nullopt;
  const std::optional<std::string> png = chunks_for_stb(bytes);
  if (!png) return std::nullopt;
  const auto* data = reinterpret_cast<const stbi_uc*>(png->data());
  const int length = static_cast<int>(png->size());
  int width = 0, height = 0, channels = 0;
  if (!stbi_info_from_memory(data, length, &width, &height, &channels) || width < 1 || height < 1 ||
      static_cast<std::uint32_t>(width) > max_side ||
      static_cast<std::uint32_t>(height) > max_side) {
    return std::nullopt;
  }
  const std::unique_ptr<stbi_uc, StbFree> pixels(
      stbi_load_from_memory(data, length, &width, &height, &channels, 4));
  if (!pixels) return std::nullopt;
  const std::size_t size = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
  return RgbaImage{width, height, {pixels.get(), pixels.get() + size}};
}

}  // namespace zarnu
