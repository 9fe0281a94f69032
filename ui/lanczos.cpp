#include "ui/lanczos.hpp"

#include <pixman.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <stdexcept>

namespace zarnu {

namespace {

constexpr int kLargestSide = 32767;
// 256 sub-pixel phases. pixman rounds the kernel's position to a phase; with its usual 16, sharp
// edges come out up to 9 levels away from an exact Lanczos filter.
constexpr int kSubsampleBits = 8;

struct ImageUnref {
  void operator()(pixman_image_t* image) const { pixman_image_unref(image); }
};
using PixmanImage = std::unique_ptr<pixman_image_t, ImageUnref>;

void check_size(int width, int height) {
  if (width <= 0 || height <= 0 || width > kLargestSide || height > kLargestSide) {
    throw std::invalid_argument("picture size out of range");
  }
}

std::uint32_t multiply(std::uint32_t colour, std::uint32_t alpha) {
  return (colour * alpha + 127) / 255;
}

std::uint32_t divide(std::uint32_t colour, std::uint32_t alpha) {
  return std::min<std::uint32_t>(255, (colour * 255 + alpha / 2) / alpha);
}

// pixman's a8r8g8b8 is premultiplied.
std::vector<std::uint32_t> to_premultiplied(const RgbaImage& image) {
  std::vector<std::uint32_t> out(image.pixels.size() / 4);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const std::uint8_t* p = &image.pixels[4 * i];
    const std::uint32_t a = p[3];
    out[i] = a << 24 | multiply(p[0], a) << 16 | multiply(p[1], a) << 8 | multiply(p[2], a);
  }
  return out;
}

RgbaImage from_premultiplied(const std::vector<std::uint32_t>& bits, int width, int height) {
  RgbaImage out{width, height, std::vector<std::uint8_t>(bits.size() * 4)};
  for (std::size_t i = 0; i < bits.size(); ++i) {
    const std::uint32_t a = bits[i] >> 24;
    if (a == 0) continue;  // fully transparent: no colour to recover
    std::uint8_t* p = &out.pixels[4 * i];
    p[0] = static_cast<std::uint8_t>(divide(bits[i] >> 16 & 0xff, a));
    p[1] = static_cast<std::uint8_t>(divide(bits[i] >> 8 & 0xff, a));
    p[2] = static_cast<std::uint8_t>(divide(bits[i] & 0xff, a));
    p[3] = static_cast<std::uint8_t>(a);
  }
  return out;
}

PixmanImage wrap(std::vector<std::uint32_t>& bits, int width, int height) {
  PixmanImage image(pixman_image_create_bits(PIXMAN_a8r8g8b8, width, height, bits.data(),
                                             width * static_cast<int>(sizeof(std::uint32_t))));
  if (!image) throw std::runtime_error("pixman could not create an image");
  return image;
}

// Reducing, the Lanczos window is stretched over `scale` source pixels (the sampling kernel);
// enlarging, it interpolates between source pixels (the reconstruction kernel).
struct AxisKernels {
  pixman_kernel_t reconstruct;
  pixman_kernel_t sample;
};

AxisKernels kernels_for(double scale) {
  if (scale > 1.0) return {PIXMAN_KERNEL_IMPULSE, PIXMAN_KERNEL_LANCZOS3};
  return {PIXMAN_KERNEL_LANCZOS3, PIXMAN_KERNEL_IMPULSE};
}

void set_lanczos_filter(pixman_image_t* image, double scale_x, double scale_y) {
  const AxisKernels x = kernels_for(scale_x);
  const AxisKernels y = kernels_for(scale_y);
  int count = 0;
  pixman_fixed_t* params = pixman_filter_create_separable_convolution(
      &count, pixman_double_to_fixed(scale_x), pixman_double_to_fixed(scale_y), x.reconstruct,
      y.reconstruct, x.sample, y.sample, kSubsampleBits, kSubsampleBits);
  if (params == nullptr) throw std::runtime_error("pixman could not create the filter");
  const pixman_bool_t ok =
      pixman_image_set_filter(image, PIXMAN_FILTER_SEPARABLE_CONVOLUTION, params, count);
  std::free(params);
  if (!ok) throw std::runtime_error("pixman refused the filter");
}

}  // namespace

RgbaImage resample_lanczos3(const RgbaImage& source, int width, int height) {
  check_size(source.width, source.height);
  check_size(width, height);
  if (source.pixels.size() != static_cast<std::size_t>(source.width) * source.height * 4) {
    throw std::invalid_argument("pixel data does not match the picture size");
  }
  std::vector<std::uint32_t> source_bits = to_premultiplied(source);
  std::vector<std::uint32_t> target_bits(static_cast<std::size_t>(width) * height);
  PixmanImage from = wrap(source_bits, source.width, source.height);
  PixmanImage to = wrap(target_bits, width, height);

  const double scale_x = static_cast<double>(source.width) / width;
  const double scale_y = static_cast<double>(source.height) / height;
  pixman_transform_t transform;
  pixman_transform_init_scale(&transform, pixman_double_to_fixed(scale_x),
                              pixman_double_to_fixed(scale_y));
  if (!pixman_image_set_transform(from.get(), &transform)) {
    throw std::runtime_error("pixman refused the transform");
  }
  set_lanczos_filter(from.get(), scale_x, scale_y);
  // Edge pixels continue outwards, so the border does not fade into transparency.
  pixman_image_set_repeat(from.get(), PIXMAN_REPEAT_PAD);
  pixman_image_composite32(PIXMAN_OP_SRC, from.get(), nullptr, to.get(), 0, 0, 0, 0, 0, 0, width,
                           height);
  return from_premultiplied(target_bits, width, height);
}

}  // namespace zarnu
