// The parts of a PNG file, followed as its bytes arrive: the one walk through its chunks that the
// header check, the data meter and the decoder share.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace zarnu {

constexpr std::string_view kPngSignature{"\x89PNG\r\n\x1a\n", 8};

// PNG's lengths and sides: four bytes, most significant first.
std::uint32_t png_big_endian(std::string_view bytes);

enum class PngPart { signature, chunk_head, chunk_data, chunk_crc, after_end };

struct PngChunk {
  std::uint32_t length = 0;
  std::string type;
  // Right after the signature, where only the image header may stand.
  bool first = false;
};

// Splits the bytes of a PNG file, taken in any pieces, into the parts they belong to. Nothing of
// the file is kept but the current chunk's head.
class PngChunkWalker {
 public:
  // Gets each piece of one part, in order: a chunk's head whole (its eight bytes of length and
  // type, once chunk() describes it), other parts as they arrive; false stops the walk for good.
  using Sink = std::function<bool(PngPart part, std::string_view piece)>;

  // False once a sink stopped the walk.
  bool take(std::string_view bytes, const Sink& sink);

  // The chunk whose head, data or CRC was handed last.
  const PngChunk& chunk() const { return chunk_; }

  // Whether the end chunk has passed whole: what follows belongs to no chunk.
  bool past_end() const { return part_ == PngPart::after_end; }

 private:
  void next_part();

  PngPart part_ = PngPart::signature;
  std::uint64_t left_ = kPngSignature.size();  // bytes of the current part still to come
  std::string head_;
  PngChunk chunk_;
  bool any_chunk_ = false;
  bool stopped_ = false;
};

}  // namespace zarnu
