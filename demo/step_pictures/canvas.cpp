#include "demo/step_pictures/canvas.hpp"

#include <algorithm>
#include <cmath>

namespace zarnu {

namespace {

constexpr int kSamplesPerSide = 4;

// Porter-Duff "over" on colours that are not premultiplied.
Colour over(Colour top, Colour below) {
  const double a = top.a + below.a * (1 - top.a);
  if (a <= 0) return {0, 0, 0, 0};
  auto mix = [&](double t, double b) { return (t * top.a + b * below.a * (1 - top.a)) / a; };
  return {mix(top.r, below.r), mix(top.g, below.g), mix(top.b, below.b), a};
}

std::uint8_t to_byte(double value) {
  return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0, 1.0) * 255));
}

}  // namespace

Colour hex_colour(std::uint32_t rgb, double alpha) {
  return {(rgb >> 16 & 0xff) / 255.0, (rgb >> 8 & 0xff) / 255.0, (rgb & 0xff) / 255.0, alpha};
}

Canvas::Canvas(int width, int height)
    : width_(width),
      height_(height),
      pixels_(static_cast<std::size_t>(width) * height, Colour{0, 0, 0, 0}) {}

void Canvas::fill(const Shape& shape, Colour colour) {
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) {
      int inside = 0;
      for (int sy = 0; sy < kSamplesPerSide; ++sy) {
        for (int sx = 0; sx < kSamplesPerSide; ++sx) {
          if (shape(x + (sx + 0.5) / kSamplesPerSide, y + (sy + 0.5) / kSamplesPerSide) < 0) {
            ++inside;
          }
        }
      }
      if (inside == 0) continue;
      Colour top = colour;
      top.a *= static_cast<double>(inside) / (kSamplesPerSide * kSamplesPerSide);
      Colour& pixel = pixels_[static_cast<std::size_t>(y) * width_ + x];
      pixel = over(top, pixel);
    }
  }
}

std::vector<std::uint8_t> Canvas::rgba() const {
  std::vector<std::uint8_t> out;
  out.reserve(pixels_.size() * 4);
  for (const Colour& c : pixels_) {
    out.insert(out.end(), {to_byte(c.r), to_byte(c.g), to_byte(c.b), to_byte(c.a)});
  }
  return out;
}

}  // namespace zarnu
