// Decoding a PNG into the RGBA pixels that Tk's own PNG reader would give.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "ui/lanczos.hpp"
#include "ui/piece_queue.hpp"
#include "ui/png_chunks.hpp"
#include "ui/png_data_meter.hpp"

namespace zarnu {

// Every colour type and depth, interlaced or not: palettes and grey are expanded, a tRNS chunk
// becomes alpha, 16-bit samples keep their high byte, and no gamma is applied. The file is taken
// piece by piece and refused at the first piece that shows it will not do: a header that is no
// PNG's or has a side beyond max_side (decided from the header's bytes alone, before anything
// after them is looked at), or image data that inflates to more than the header implies.
class PngDecoder {
 public:
  // A palette's bytes when it has all 256 entries.
  static constexpr std::uint32_t kFullPalette = 256 * 3;

  explicit PngDecoder(std::uint32_t max_side) : max_side_(max_side) {}

  // Takes the next bytes of the file; false once it is refused, and from then on.
  bool take(std::string_view bytes);

  // The picture, once the whole file is taken; none when it was refused or is no valid PNG.
  std::optional<RgbaImage> finish();

 private:
  void keep_for_decoding(PngPart part, std::string_view piece);

  std::uint32_t max_side_;
  std::string header_;
  PngDataMeter meter_;
  PngChunkWalker walker_;
  // The file as stb_image gets it (see keep_for_decoding), in pieces that are let go as soon as
  // stb_image has copied them: the whole file is never held twice.
  PieceQueue kept_;
  bool keep_chunk_ = true;
  // Zero bytes still to add to the palette that stb_image gets (see keep_for_decoding).
  std::uint32_t palette_padding_ = 0;
  bool refused_ = false;
};

// The same for a whole file in memory.
std::optional<RgbaImage> decode_png(std::string_view bytes, std::uint32_t max_side);

}  // namespace zarnu
