#include "ui/step_picture.hpp"

#include <exception>
#include <string>

#include "platform/files.hpp"
#include "ui/png_data_meter.hpp"
#include "ui/png_decode.hpp"
#include "ui/png_header.hpp"

namespace zarnu {

namespace fs = std::filesystem;

namespace {

// More than any PNG of sides up to kMaxPictureSide holds, even 16-bit RGBA stored uncompressed.
constexpr std::size_t kMaxPictureFileSize = std::size_t{256} << 20;

// The header first: a FIFO is never opened for reading and a huge picture never read whole. The
// rest is read only while its image data inflates to no more than the header implies.
std::optional<std::string> read_picture_file(const fs::path& file) {
  const std::optional<std::string> head = read_regular_file_start(file, kPngHeaderSize);
  if (!head || !png_header_acceptable(*head)) return std::nullopt;
  std::string bytes;
  PngDataMeter meter;
  bool acceptable = true;
  const bool read = read_regular_file_while(file, [&](std::string_view piece) {
    acceptable = bytes.size() + piece.size() <= kMaxPictureFileSize && meter.take(piece);
    if (acceptable) bytes.append(piece);
    return acceptable;
  });
  if (!read || !acceptable) return std::nullopt;
  return bytes;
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
