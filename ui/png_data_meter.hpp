// How much a PNG's image data inflates to, measured as its bytes arrive and without keeping them:
// a file of a few megabytes can hold data that inflates to gigabytes.
#pragma once

#include <zlib.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "ui/png_chunks.hpp"

namespace zarnu {

// The bytes the image data of a picture inflates to as its image header chunk's data (width,
// height, bit depth, colour type, compression, filter and interlace method) describes it: each
// row's filter byte and pixels, pass by pass when interlaced. None for a header no PNG may have.
std::optional<std::uint64_t> png_image_data_size(std::string_view header_chunk_data);

// Follows a PNG file from its first byte, chunk by chunk, and inflates its image data chunks into
// a scratch buffer, counting. Refuses the file as soon as the data inflates to more than the
// image header implies, or cannot be inflated.
class PngDataMeter {
 public:
  PngDataMeter();
  ~PngDataMeter();
  PngDataMeter(const PngDataMeter&) = delete;
  PngDataMeter& operator=(const PngDataMeter&) = delete;

  // Takes the next bytes of the file; false once it is refused, and from then on.
  bool take(std::string_view bytes);

 private:
  bool take_chunk_data(std::string_view piece);
  bool inflate_image_data(std::string_view piece);

  PngChunkWalker walker_;
  std::string header_data_;  // of the image header chunk, which comes first
  std::optional<std::uint64_t> bound_;
  std::uint64_t inflated_ = 0;
  z_stream stream_{};
  bool stream_open_ = false;
  bool stream_ended_ = false;
  bool refused_ = false;
};

}  // namespace zarnu
