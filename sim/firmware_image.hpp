#pragma once

#include <cstdint>
#include <vector>

namespace zarnu::sim {

struct ImageLayout {
  std::uint32_t base;        // flash address the image is linked for
  std::uint32_t size;        // bytes
  std::uint32_t initial_sp;  // word 0 of the vector table
  std::uint32_t seed;        // picks the filler, so different images differ
};

// A deterministic stand-in for a Cortex-M image: a vector table whose handlers are odd (Thumb)
// addresses inside the image, then pseudo-random bytes.
std::vector<std::uint8_t> make_image(const ImageLayout& layout);

// What the simulated watch ships with and what the updater's demo flashes.
inline constexpr ImageLayout kLoaderImage{0x0000, 0x2000, 0x20007FFC, 1};
inline constexpr ImageLayout kFactoryApplicationImage{0x2000, 0x1000, 0x20008000, 2};
inline constexpr ImageLayout kSampleFirmwareImage{0x2000, 170472, 0x20008000, 3};

}  // namespace zarnu::sim
