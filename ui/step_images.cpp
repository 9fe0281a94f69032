#include "ui/step_images.hpp"

#include <algorithm>
#include <cstdint>
#include <string_view>

#include "app/app.hpp"
#include "payload/base64.hpp"
#include "platform/program_directory.hpp"
#include "ui/png_decode.hpp"

namespace zarnu {

namespace fs = std::filesystem;

namespace {

// One opaque pixel of #2196F3.
constexpr std::string_view kProbePng =
    "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVQI12NQnPb5PwAFMAKqRh1sxgAAAABJRU5ErkJggg"
    "==";
constexpr std::uint8_t kProbePixel[] = {0x21, 0x96, 0xf3, 0xff};

}  // namespace

std::map<int, std::optional<std::string>> load_step_images(tk::Interp& root, const fs::path& dir) {
  return PreparedStepImages(dir).put(root);
}

bool image_facility_usable() {
  try {
    const std::optional<RgbaImage> probe = decode_png(*base64::decode(kProbePng), 1);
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

std::map<int, std::optional<std::string>> KV510FlasherGUI::load_images() {
  return step_pictures.put(root);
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
