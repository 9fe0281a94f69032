#include "ui/png_data_meter.hpp"

#include <array>

namespace zarnu {

namespace {

constexpr std::size_t kHeaderDataSize = 13;

// Bits per pixel of a colour type at a bit depth, or 0 where PNG allows no such pair.
unsigned bits_per_pixel(unsigned colour_type, unsigned depth) {
  const bool low = depth == 1 || depth == 2 || depth == 4;
  const bool high = depth == 8 || depth == 16;
  switch (colour_type) {
    case 0:
      return low || high ? depth : 0;  // grey
    case 2:
      return high ? 3 * depth : 0;  // RGB
    case 3:
      return low || depth == 8 ? depth : 0;  // palette
    case 4:
      return high ? 2 * depth : 0;  // grey and alpha
    case 6:
      return high ? 4 * depth : 0;  // RGBA
    default:
      return 0;
  }
}

// Rows of height pixels, each width pixels and a filter byte.
std::uint64_t rows_size(std::uint64_t width, std::uint64_t height, unsigned bits) {
  if (width == 0 || height == 0) return 0;  // an empty pass has no rows, so no filter bytes
  return height * (1 + (width * bits + 7) / 8);
}

struct Pass {
  unsigned x0, y0, dx, dy;
};
// Adam7: the seven passes of an interlaced picture, each a subsampled picture of its own.
constexpr std::array<Pass, 7> kAdam7{{{0, 0, 8, 8},
                                      {4, 0, 8, 8},
                                      {0, 4, 4, 8},
                                      {2, 0, 4, 4},
                                      {0, 2, 2, 4},
                                      {1, 0, 2, 2},
                                      {0, 1, 1, 2}}};

std::uint64_t pass_side(std::uint64_t side, unsigned start, unsigned step) {
  return side > start ? (side - start + step - 1) / step : 0;
}

}  // namespace

std::optional<std::uint64_t> png_image_data_size(std::string_view data) {
  if (data.size() < kHeaderDataSize) return std::nullopt;
  const std::uint64_t width = png_big_endian(data), height = png_big_endian(data.substr(4));
  const unsigned depth = static_cast<std::uint8_t>(data[8]);
  const unsigned colour_type = static_cast<std::uint8_t>(data[9]);
  const unsigned interlace = static_cast<std::uint8_t>(data[12]);
  const unsigned bits = bits_per_pixel(colour_type, depth);
  if (width == 0 || height == 0 || bits == 0 || data[10] != 0 || data[11] != 0 || interlace > 1) {
    return std::nullopt;
  }
  if (interlace == 0) return rows_size(width, height, bits);
  std::uint64_t size = 0;
  for (const Pass& pass : kAdam7) {
    size +=
        rows_size(pass_side(width, pass.x0, pass.dx), pass_side(height, pass.y0, pass.dy), bits);
  }
  return size;
}

PngDataMeter::PngDataMeter() {
  stream_open_ = inflateInit(&stream_) == Z_OK;
  refused_ = !stream_open_;
}

PngDataMeter::~PngDataMeter() {
  if (stream_open_) inflateEnd(&stream_);
}

bool PngDataMeter::take(std::string_view bytes) {
  if (refused_) return false;
  refused_ = !walker_.take(bytes, [this](PngPart part, std::string_view piece) {
    return part != PngPart::chunk_data || take_chunk_data(piece);
  });
  return !refused_;
}

bool PngDataMeter::take_chunk_data(std::string_view piece) {
  const PngChunk& chunk = walker_.chunk();
  if (chunk.first && chunk.type == "IHDR") {
    header_data_.append(piece);
    if (header_data_.size() >= kHeaderDataSize) bound_ = png_image_data_size(header_data_);
    return true;
  }
  return chunk.type != "IDAT" || inflate_image_data(piece);
}

bool PngDataMeter::inflate_image_data(std::string_view piece) {
  if (!bound_) return false;       // image data before a well-formed image header
  if (stream_ended_) return true;  // the decoder ignores what follows the stream's end
  std::array<unsigned char, 16384> scratch;
  stream_.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(piece.data()));
  stream_.avail_in = static_cast<uInt>(piece.size());
  do {
    stream_.next_out = scratch.data();
    stream_.avail_out = scratch.size();
    const int result = inflate(&stream_, Z_NO_FLUSH);
    inflated_ += scratch.size() - stream_.avail_out;
    if (inflated_ > *bound_) return false;
    if (result == Z_STREAM_END) {
      stream_ended_ = true;
      return true;
    }
    if (result != Z_OK && result != Z_BUF_ERROR) return false;
  } while (stream_.avail_in > 0 || stream_.avail_out == 0);
  return true;
}

}  // namespace zarnu
