#include "sim/firmware_image.hpp"

#include <stdexcept>

namespace zarnu::sim {

namespace {

// Enough entries for the Cortex-M0+ system exceptions and the SAMD21's interrupts.
constexpr std::uint32_t kVectorCount = 48;
constexpr std::uint32_t kVectorTableSize = 4 * kVectorCount;

// xorshift32: tiny, and the same sequence on every platform.
std::uint32_t next_random(std::uint32_t& state) {
  state ^= state << 13;
  state ^= state >> 17;
  state ^= state << 5;
  return state;
}

void put_word(std::vector<std::uint8_t>& image, std::uint32_t offset, std::uint32_t word) {
  for (unsigned i = 0; i < 4; ++i) image[offset + i] = static_cast<std::uint8_t>(word >> (8 * i));
}

}  // namespace

std::vector<std::uint8_t> make_image(const ImageLayout& layout) {
  if (layout.size <= kVectorTableSize) throw std::invalid_argument("image too small");
  std::uint32_t state = 0x9E3779B9u ^ layout.seed;
  std::vector<std::uint8_t> image(layout.size);
  put_word(image, 0, layout.initial_sp);
  const std::uint32_t code_size = layout.size - kVectorTableSize;
  for (std::uint32_t entry = 1; entry < kVectorCount; ++entry) {
    const std::uint32_t handler = layout.base + kVectorTableSize + next_random(state) % code_size;
    put_word(image, 4 * entry, handler | 1);
  }
  for (std::uint32_t offset = kVectorTableSize; offset < layout.size; ++offset) {
    image[offset] = static_cast<std::uint8_t>(next_random(state) >> 24);
  }
  return image;
}

}  // namespace zarnu::sim
