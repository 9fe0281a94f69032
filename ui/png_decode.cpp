#include "ui/png_decode.hpp"

#include <memory>

#include "ui/png_header.hpp"

// stb_image, header only (Debian's libstb-dev): the same code on every system, and safe on any
// thread. Only its PNG reader; its functions stay private to this file.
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

int read_kept(void* kept, char* into, int size) {
  return static_cast<int>(
      static_cast<PieceQueue*>(kept)->take(into, static_cast<std::size_t>(size)));
}

void skip_kept(void* kept, int count) {
  if (count > 0) static_cast<PieceQueue*>(kept)->take(nullptr, static_cast<std::size_t>(count));
}

int kept_at_end(void* kept) { return static_cast<PieceQueue*>(kept)->empty() ? 1 : 0; }

}  // namespace

bool PngDecoder::take(std::string_view bytes) {
  if (!refused_ && header_.size() < kPngHeaderSize) {
    // The sides first: a huge picture's data is neither inflated nor kept.
    header_.append(bytes.substr(0, kPngHeaderSize - header_.size()));
    refused_ = header_.size() == kPngHeaderSize && !png_header_acceptable(header_, max_side_);
  }
  // Before stb_image sees the data: it would grow its buffer for whatever the data inflates to.
  if (!refused_) refused_ = !meter_.take(bytes);
  if (!refused_) {
    walker_.take(bytes, [this](PngPart part, std::string_view piece) {
      keep_for_decoding(part, piece);
      return true;
    });
  }
  return !refused_;
}

// stb_image makes its buffer for the image data as large as a data chunk says before it reads the
// chunk, so a file of a hundred bytes could make it ask for gigabytes: it gets only a file whose
// chunks all arrived whole. And it makes that buffer only at the first data chunk with bytes in
// it: an empty one before is copied into a buffer that does not exist yet, which is undefined even
// for no bytes. Empty data chunks after the first chunk carry nothing, so they are left out.
//
// stb_image looks a pixel's palette index up without comparing it with the palette's length, in
// a table on its stack: a damaged file's pixels would show whatever that memory held. So the
// palette it gets always has all 256 entries; those the file leaves out are black (stb_image
// does not check the chunks' CRCs).
void PngDecoder::keep_for_decoding(PngPart part, std::string_view piece) {
  if (part == PngPart::chunk_head) {
    const PngChunk& chunk = walker_.chunk();
    // The first chunk must stay the image header, or stb_image refuses.
    keep_chunk_ = chunk.first || chunk.length != 0 || chunk.type != "IDAT";
    if (chunk.type == "PLTE" && chunk.length != 0 && chunk.length % 3 == 0 &&
        chunk.length < kFullPalette) {
      palette_padding_ = kFullPalette - chunk.length;
      kept_.append(std::string{'\0', '\0', '\x03', '\0'} + "PLTE");
      return;
    }
  }
  if (part == PngPart::chunk_crc && palette_padding_ != 0) {
    kept_.append(std::string(palette_padding_, '\0'));
    palette_padding_ = 0;
  }
  // stb_image reads nothing after the end chunk.
  if (keep_chunk_ && part != PngPart::after_end) kept_.append(piece);
}

std::optional<RgbaImage> PngDecoder::finish() {
  if (refused_ || !walker_.past_end()) return std::nullopt;
  const stbi_io_callbacks from_kept{read_kept, skip_kept, kept_at_end};
  int width = 0, height = 0, channels = 0;
  const std::unique_ptr<stbi_uc, StbFree> pixels(
      stbi_load_from_callbacks(&from_kept, &kept_, &width, &height, &channels, 4));
  kept_ = {};
  if (!pixels) return std::nullopt;
  const std::size_t size = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
  return RgbaImage{width, height, {pixels.get(), pixels.get() + size}};
}

std::optional<RgbaImage> decode_png(std::string_view bytes, std::uint32_t max_side) {
  PngDecoder decoder(max_side);
  if (!decoder.take(bytes)) return std::nullopt;
  return decoder.finish();
}

}  // namespace zarnu
