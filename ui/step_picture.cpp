#include "ui/step_picture.hpp"

#include <exception>
#include <mutex>
#include <string>

#include "platform/files.hpp"
#include "ui/png_decode.hpp"
#include "ui/png_header.hpp"

namespace zarnu {

namespace fs = std::filesystem;

namespace {

// More than any PNG of sides up to kMaxPictureSide holds, even 16-bit RGBA stored uncompressed.
constexpr std::uint64_t kMaxPictureFileSize = std::uint64_t{256} << 20;

constexpr std::size_t kReadPiece = std::size_t{1} << 16;

// Pictures of more pixels than this cost up to hundreds of megabytes each while they are decoded;
// four of them at once would take more than a gigabyte.
constexpr std::uint64_t kLargePicturePixels = std::uint64_t{2048} * 2048;
std::mutex large_picture;

class SystemPictureFile : public PictureFile {
 public:
  explicit SystemPictureFile(OpenFile file) : file_(std::move(file)) {}
  std::uint64_t size() const override { return file_.size; }
  std::optional<std::string> read(std::size_t count) override {
    return read_next(file_.fd.get(), count);
  }

 private:
  OpenFile file_;
};

std::optional<RgbaImage> prepare_from(PictureFile& file) {
  if (file.size() > kMaxPictureFileSize) return std::nullopt;
  PngDecoder decoder(kMaxPictureSide);
  // The header alone first: its sides decide whether anything more is read.
  const std::optional<std::string> header = file.read(kPngHeaderSize);
  if (!header || !decoder.take(*header)) return std::nullopt;
  const std::optional<PngSize> sides = png_header_size(*header);
  if (!sides || header->size() > file.size()) return std::nullopt;  // short, or grown since
  std::unique_lock<std::mutex> one_at_a_time(large_picture, std::defer_lock);
  if (std::uint64_t{sides->width} * sides->height > kLargePicturePixels) one_at_a_time.lock();
  for (std::uint64_t left = file.size() - header->size(); left > 0;) {
    const std::optional<std::string> piece =
        file.read(static_cast<std::size_t>(std::min<std::uint64_t>(left, kReadPiece)));
    if (!piece || !decoder.take(*piece)) return std::nullopt;
    if (piece->empty()) break;  // the file shrank: the decoder finds it incomplete
    left -= piece->size();
  }
  const std::optional<RgbaImage> picture = decoder.finish();
  if (!picture) return std::nullopt;
  return resample_lanczos3(*picture, kStepPictureSide, kStepPictureSide);
}

}  // namespace

std::unique_ptr<PictureFile> open_picture_file(const fs::path& file) {
  std::optional<OpenFile> opened = open_regular_file(file);
  if (!opened) return nullptr;
  return std::make_unique<SystemPictureFile>(std::move(*opened));
}

std::optional<RgbaImage> prepare_step_picture(const fs::path& file, const OpenPictureFile& open) {
  try {
    const std::unique_ptr<PictureFile> opened = open(file);
    if (!opened) return std::nullopt;
    return prepare_from(*opened);
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

}  // namespace zarnu
