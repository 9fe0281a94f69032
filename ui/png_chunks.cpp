#include "ui/png_chunks.hpp"

#include <algorithm>

namespace zarnu {

namespace {

constexpr std::size_t kChunkHeadSize = 8, kCrcSize = 4;

}  // namespace

std::uint32_t png_big_endian(std::string_view bytes) {
  std::uint32_t value = 0;
  for (const char byte : bytes.substr(0, 4)) value = value << 8 | static_cast<std::uint8_t>(byte);
  return value;
}

bool PngChunkWalker::take(std::string_view bytes, const Sink& sink) {
  while (!stopped_ && !bytes.empty()) {
    if (part_ == PngPart::after_end) {
      stopped_ = !sink(part_, bytes);
      break;
    }
    const std::string_view piece =
        bytes.substr(0, static_cast<std::size_t>(std::min<std::uint64_t>(left_, bytes.size())));
    bytes.remove_prefix(piece.size());
    left_ -= piece.size();
    if (part_ != PngPart::chunk_head) {
      stopped_ = !sink(part_, piece);
    } else if (head_.append(piece); left_ == 0) {
      chunk_ = {png_big_endian(head_), head_.substr(4), !any_chunk_};
      any_chunk_ = true;
      stopped_ = !sink(part_, head_);
    }
    if (left_ == 0) next_part();
  }
  return !stopped_;
}

// Parts of no bytes (an empty chunk's data) pass at once.
void PngChunkWalker::next_part() {
  while (left_ == 0 && part_ != PngPart::after_end) {
    switch (part_) {
      case PngPart::signature:
        part_ = PngPart::chunk_head;
        left_ = kChunkHeadSize;
        break;
      case PngPart::chunk_head:
        part_ = PngPart::chunk_data;
        left_ = chunk_.length;
        break;
      case PngPart::chunk_data:
        part_ = PngPart::chunk_crc;
        left_ = kCrcSize;
        break;
      case PngPart::chunk_crc:
        // Decoders read nothing after the end chunk.
        part_ = chunk_.type == "IEND" ? PngPart::after_end : PngPart::chunk_head;
        left_ = part_ == PngPart::after_end ? 0 : kChunkHeadSize;
        head_.clear();
        break;
      case PngPart::after_end:
        break;
    }
  }
}

}  // namespace zarnu
