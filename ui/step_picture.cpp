#include "ui/step_picture.hpp"

#include <exception>
#include <string>
#include <system_error>

#include "platform/files.hpp"
#include "ui/png_decode.hpp"
#include "ui/png_header.hpp"

namespace zarnu {

namespace fs = std::filesystem;

namespace {

// More than any PNG of sides up to kMaxPictureSide holds, even 16-bit RGBA stored uncompressed.
constexpr std::uintmax_t kMaxPictureFileSize = std::uintmax_t{256} << 20;

// The header first: a FIFO is never opened for reading and a huge picture never read whole.
// What its image data inflates to is measured by the decoder, before anything is inflated.
std::optional<std::string> read_picture_file(const fs::path& file) {
  const std::optional<std::string> head = read_regular_file_start(file, kPngHeaderSize);
  if (!head || !png_header_acceptable(*head)) return std::nullopt;
  std::error_code error;
  const std::uintmax_t size = fs::file_size(file, error);
  if (error || size > kMaxPictureFileSize) return std::nullopt;
  return read_regular_file_start(file, static_cast<std::size_t>(size));
}

}  // namespace

std::optional<RgbaImage> prepare_step_picture(const fs::path& file) {
  try {
    const std::optional<std::string> bytes = read_picture_file(file);
    if (!bytes) return std::nullopt;
    const std::optional<RgbaImage> picture = decode_png(*bytes, kMaxPictureSide);
    if (!picture) return std::nullopt;
    return resample_lanczos3(*picture, kStepPictureSide, kStepPictureSide);
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

}  // namespace zarnu
