#include "ui/step_images.hpp"

#include <algorithm>
#include <cstdint>
#include <string_view>

#include "platform/program_directory.hpp"
#include "ui/png_decode.hpp"

namespace zarnu {

namespace fs = std::filesystem;

namespace {

// One opaque pixel of #2196F3.
constexpr char kProbePng[] = {
    '\x89', 'P', 'N', 'G', '\r', '\n',   '\x1a', '\n',   0,      0,      0,      13,
    'I',    'H', 'D', 'R', 0,    0,      0,      1,      0,      0,      0,      1,
    8,      6,   0,   0,   0,    '\x1f', '\x15', '\xc4', '\x89', 0,      0,      0,
    13,     'I', 'D', 'A', 'T',  8,      '\xd7', 'c',    'P',    '\x9c', '\xf6', '\xf9',
    '?',    0,   5,   '0', 2,    '\xaa', 'F',    '\x1d', 'l',    '\xc6', 0,      0,
    0,      0,   'I', 'E', 'N',  'D',    '\xae', 'B',    '`',    '\x82'};
constexpr std::uint8_t kProbePixel[] = {0x21, 0x96, 0xf3, 0xff};

}  // namespace

std::map<int, std::optional<std::string>> load_step_images(tk::Interp& root, const fs::path& dir) {
  return PreparedStepImages(dir).put(root);
}

bool image_facility_usable() {
  try {
    const std::optional<RgbaImage> probe =
        decode_png(std::string_view(kProbePng, sizeof kProbePng), 1);
    if (!probe || !std::equal(probe->pixels.begin(), probe->pixels.end(), std::begin(kProbePixel),
                              std::end(kProbePixel))) {
      return false;
    }
    const RgbaImage resampled = resample_lanczos3(*probe, kStepPictureSide, kStepPictureSide);
    for (std::size_t i = 0; i < resampled.pixels.size(); ++i) {
      if (resampled.pixels[i] != kProbePixel[i % 4]) return false;
    }
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

std::optional<fs::path> step_pictures_directory() {
  try {
    return program_directory();
  } catch (const std::exception&) {
    // Without a program directory there is nowhere to look: every step shows its number.
    return std::nullopt;
  }
}

}  // namespace zarnu
