// A small anti-aliased raster for the demo's drawings: shapes are given by signed distance
// (negative inside) and painted over what is there.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace zarnu {

struct Colour {
  double r, g, b, a = 1.0;  // 0 to 1, not multiplied by alpha
};

Colour hex_colour(std::uint32_t rgb, double alpha = 1.0);

using Shape = std::function<double(double x, double y)>;

class Canvas {
 public:
  Canvas(int width, int height);  // fully transparent

  int width() const { return width_; }
  int height() const { return height_; }
  void fill(const Shape& shape, Colour colour);
  std::vector<std::uint8_t> rgba() const;

 private:
  int width_, height_;
  std::vector<Colour> pixels_;
};

}  // namespace zarnu
