#include "ui/png_decode.hpp"

#include <climits>
#include <memory>

// stb_image, header only (Debian's libstb-dev): the same code on every system, and safe on any
// thread. Only its PNG reader, from memory; its functions stay private to this file.
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#define STBI_NO_HDR
#include <stb/stb_image.h>

namespace {

struct StbFree {
  void operator()(stbi_uc* pixels) const { stbi_image_free(pixels); }
};

}  // namespace

std::optional<RgbaImage> decode_png(std::string_view bytes, std::uint32_t max_side) {
  if (bytes.size() > INT_MAX) return std::nullopt;
  const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
  const int length = static_cast<int>(bytes.size());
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
