// Lanczos-3 resampling of RGBA pictures, through pixman's separable convolution.
#pragma once

#include <cstdint>
#include <vector>

namespace zarnu {

// A picture as Tk hands it over: rows top to bottom, four bytes per pixel (red, green, blue,
// alpha), colours not multiplied by alpha.
struct RgbaImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;
};

// Resamples source to width x height, each axis on its own, so the aspect ratio is not kept.
// Where an axis shrinks, the kernel is widened by the reduction, so fine detail averages out
// instead of aliasing. Throws std::invalid_argument for empty or inconsistent pictures and for
// sides beyond pixman's 16.16 coordinates (32767 pixels).
RgbaImage resample_lanczos3(const RgbaImage& source, int width, int height);

}  // namespace zarnu
