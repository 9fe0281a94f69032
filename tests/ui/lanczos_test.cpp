// The resampler against ImageMagick's Lanczos filter (`convert -filter Lanczos -resize WxH!`),
// an implementation that shares no code with ours.
#include "ui/lanczos.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/support/child_process.hpp"
#include "tests/support/temp_dir.hpp"

namespace zarnu {

namespace {

namespace fs = std::filesystem;

// Limits for 8-bit channels. The largest differences lie at the border, where pixman continues the
// edge pixels outwards and ImageMagick drops the part of the kernel outside the picture. A plain
// point sample of the fixture misses both limits more than tenfold.
constexpr int kMostDifference = 8;
constexpr double kMostMeanDifference = 0.5;

struct Rgb {
  std::uint8_t r, g, b;
};

// Sharp edges at every scale: one-pixel stripes, a fine checkerboard, a diagonal and a disc. The
// colours keep clear of 0 and 255: ImageMagick clamps between its horizontal and its vertical
// pass, pixman filters both at once, and the two would differ wherever the ringing is clipped.
Rgb fixture_pixel(int x, int y, int width, int height) {
  if (x < width / 3) return x % 3 == 0 ? Rgb{215, 215, 215} : Rgb{40, 40, 40};
  if (y < height / 2) return (x / 5 + y / 5) % 2 ? Rgb{210, 50, 50} : Rgb{40, 60, 200};
  const int dx = x - 5 * width / 6, dy = y - 3 * height / 4;
  if (dx * dx + dy * dy < (height / 6) * (height / 6)) return {210, 200, 60};
  return y % 2 || y > x - width / 3 ? Rgb{50, 160, 70} : Rgb{200, 210, 215};
}

RgbaImage make_fixture(int width, int height) {
  RgbaImage image{width, height, {}};
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const Rgb c = fixture_pixel(x, y, width, height);
      image.pixels.insert(image.pixels.end(), {c.r, c.g, c.b, 255});
    }
  }
  return image;
}

void write_ppm(const fs::path& file, const RgbaImage& image) {
  std::ofstream out(file, std::ios::binary);
  out << "P6\n" << image.width << ' ' << image.height << "\n255\n";
  for (std::size_t i = 0; i < image.pixels.size(); i += 4) {
    out.write(reinterpret_cast<const char*>(&image.pixels[i]), 3);
  }
}

RgbaImage read_ppm(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::string magic;
  int width = 0, height = 0, depth = 0;
  in >> magic >> width >> height >> depth;
  in.get();
  if (magic != "P6" || depth != 255) throw std::runtime_error("not an 8-bit PPM: " + file.string());
  RgbaImage image{width, height, {}};
  for (int i = 0; i < width * height; ++i) {
    char rgb[3];
    in.read(rgb, 3);
    image.pixels.insert(image.pixels.end(),
                        {static_cast<std::uint8_t>(rgb[0]), static_cast<std::uint8_t>(rgb[1]),
                         static_cast<std::uint8_t>(rgb[2]), 255});
  }
  if (!in) throw std::runtime_error("PPM cut short: " + file.string());
  return image;
}

void run(const std::vector<std::string>& argv) {
  const test_support::ProcessResult result = test_support::run_process(argv);
  ASSERT_EQ(result.exit_code, 0) << argv[0] << " failed: " << result.output;
}

RgbaImage imagemagick_lanczos(const fs::path& dir, const RgbaImage& source, int width, int height) {
  const fs::path in = dir / "fixture.ppm", out = dir / "reference.ppm";
  write_ppm(in, source);
  const std::string size = std::to_string(width) + "x" + std::to_string(height) + "!";
  run({IMAGEMAGICK_CONVERT, in.string(), "-filter", "Lanczos", "-resize", size, out.string()});
  return read_ppm(out);
}

RgbaImage point_sampled(const RgbaImage& source, int width, int height) {
  RgbaImage out{width, height, {}};
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const int sx = (2 * x + 1) * source.width / (2 * width);
      const int sy = (2 * y + 1) * source.height / (2 * height);
      const auto at = source.pixels.begin() + 4 * (sy * source.width + sx);
      out.pixels.insert(out.pixels.end(), at, at + 4);
    }
  }
  return out;
}

struct Difference {
  int most = 0;
  double mean = 0;
};

Difference colour_difference(const RgbaImage& a, const RgbaImage& b) {
  Difference d;
  long total = 0, count = 0;
  for (std::size_t i = 0; i < a.pixels.size(); ++i) {
    if (i % 4 == 3) continue;
    const int delta = std::abs(a.pixels[i] - b.pixels[i]);
    d.most = std::max(d.most, delta);
    total += delta;
    ++count;
  }
  d.mean = static_cast<double>(total) / static_cast<double>(count);
  return d;
}

struct ScaleCase {
  int source_width, source_height;
};

void PrintTo(const ScaleCase& c, std::ostream* out) {
  *out << c.source_width << "x" << c.source_height << " to 100x100";
}

class LanczosAgainstImageMagick : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(LanczosAgainstImageMagick, MatchesWithinTolerance) {
  const ScaleCase c = GetParam();
  test_support::TempDir dir;
  const RgbaImage fixture = make_fixture(c.source_width, c.source_height);
  const RgbaImage reference = imagemagick_lanczos(dir.path(), fixture, 100, 100);
  ASSERT_EQ(reference.width, 100);
  ASSERT_EQ(reference.height, 100);

  const RgbaImage ours = resample_lanczos3(fixture, 100, 100);
  ASSERT_EQ(ours.width, 100);
  ASSERT_EQ(ours.height, 100);
  const Difference d = colour_difference(ours, reference);
  EXPECT_LE(d.most, kMostDifference);
  EXPECT_LE(d.mean, kMostMeanDifference);
  for (std::size_t i = 3; i < ours.pixels.size(); i += 4) ASSERT_EQ(ours.pixels[i], 255);

  const Difference point = colour_difference(point_sampled(fixture, 100, 100), reference);
  EXPECT_GT(point.most, 10 * kMostDifference);
  EXPECT_GT(point.mean, 10 * kMostMeanDifference);
}

// Strong reduction on both axes, enlargement across and reduction down, a slight change of both.
INSTANTIATE_TEST_SUITE_P(Sizes, LanczosAgainstImageMagick,
                         ::testing::Values(ScaleCase{400, 300}, ScaleCase{40, 250},
                                           ScaleCase{130, 90}),
                         [](const ::testing::TestParamInfo<ScaleCase>& info) {
                           return std::to_string(info.param.source_width) + "x" +
                                  std::to_string(info.param.source_height);
                         });

RgbaImage uniform(int width, int height, std::initializer_list<std::uint8_t> rgba) {
  RgbaImage image{width, height, {}};
  for (int i = 0; i < width * height; ++i) image.pixels.insert(image.pixels.end(), rgba);
  return image;
}

TEST(LanczosAlpha, HalfTransparencyPassesThrough) {
  const RgbaImage out = resample_lanczos3(uniform(37, 180, {200, 100, 50, 128}), 100, 100);
  for (std::size_t i = 0; i < out.pixels.size(); i += 4) {
    ASSERT_NEAR(out.pixels[i], 200, 1);
    ASSERT_NEAR(out.pixels[i + 1], 100, 1);
    ASSERT_NEAR(out.pixels[i + 2], 50, 1);
    ASSERT_EQ(out.pixels[i + 3], 128);
  }
}

// Opaque red beside transparent green: filtered without premultiplying, the green would bleed into
// the edge.
TEST(LanczosAlpha, TransparentPixelsLendNoColour) {
  RgbaImage source{160, 40, {}};
  for (int y = 0; y < 40; ++y) {
    for (int x = 0; x < 160; ++x) {
      if (x < 80)
        source.pixels.insert(source.pixels.end(), {200, 30, 30, 255});
      else
        source.pixels.insert(source.pixels.end(), {0, 255, 0, 0});
    }
  }
  const RgbaImage out = resample_lanczos3(source, 100, 100);
  for (int y = 0; y < 100; ++y) {
    const std::uint8_t* row = &out.pixels[4 * 100 * y];
    EXPECT_EQ(row[3], 255);
    EXPECT_EQ(row[4 * 99 + 3], 0);
    for (int x = 0; x < 100; ++x) {
      const std::uint8_t* p = row + 4 * x;
      if (p[3] < 64) continue;  // too little alpha for the colour to be measured
      // Lanczos overshoot beyond full opacity is clipped, so the colour brightens a little there.
      ASSERT_NEAR(p[0], 200, 16) << x << "," << y;
      ASSERT_NEAR(p[1], 30, 4) << x << "," << y;
    }
  }
}

TEST(LanczosLimits, RejectsSizesPixmanCannotAddress) {
  EXPECT_THROW(resample_lanczos3(RgbaImage{0, 10, {}}, 100, 100), std::invalid_argument);
  EXPECT_THROW(resample_lanczos3(uniform(40000, 1, {0, 0, 0, 255}), 100, 100),
               std::invalid_argument);
  EXPECT_THROW(resample_lanczos3(uniform(10, 10, {0, 0, 0, 255}), 0, 100), std::invalid_argument);
  RgbaImage short_data = uniform(10, 10, {0, 0, 0, 255});
  short_data.pixels.pop_back();
  EXPECT_THROW(resample_lanczos3(short_data, 100, 100), std::invalid_argument);
}

}  // namespace

}  // namespace zarnu
