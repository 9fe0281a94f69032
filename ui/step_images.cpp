#include "ui/step_images.hpp"

#include <tk.h>

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <string_view>

#include "app/app.hpp"
#include "platform/files.hpp"
#include "platform/program_directory.hpp"
#include "ui/lanczos.hpp"
#include "ui/png_header.hpp"

namespace fs = std::filesystem;

namespace {

// One opaque pixel of #2196F3.
constexpr std::string_view kProbePng =
    "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVQI12NQnPb5PwAFMAKqRh1sxgAAAABJRU5ErkJggg"
    "==";
constexpr std::uint8_t kProbePixel[] = {0x21, 0x96, 0xf3, 0xff};

Tk_PhotoHandle find_photo(tk::Interp& root, const std::string& name) {
  Tk_PhotoHandle photo = Tk_FindPhoto(root.raw(), name.c_str());
  if (photo == nullptr) throw std::runtime_error("no photo image " + name);
  return photo;
}

RgbaImage photo_pixels(tk::Interp& root, const std::string& name) {
  Tk_PhotoImageBlock block;
  Tk_PhotoGetImage(find_photo(root, name), &block);
  RgbaImage image{block.width, block.height, {}};
  image.pixels.reserve(static_cast<std::size_t>(block.width) * block.height * 4);
  for (int y = 0; y < block.height; ++y) {
    const unsigned char* row = block.pixelPtr + y * block.pitch;
    for (int x = 0; x < block.width; ++x) {
      const unsigned char* p = row + x * block.pixelSize;
      image.pixels.insert(image.pixels.end(), {p[block.offset[0]], p[block.offset[1]],
                                               p[block.offset[2]], p[block.offset[3]]});
    }
  }
  return image;
}

// Reads a PNG through a photo of its own that is gone again afterwards. source_option is
// "-file" or "-data".
RgbaImage read_png(tk::Interp& root, std::string_view source_option, std::string_view source) {
  const std::string name =
      root.call({"image", "create", "photo", "-format", "png", source_option, source});
  try {
    RgbaImage image = photo_pixels(root, name);
    root.call({"image", "delete", name});
    return image;
  } catch (...) {
    root.call({"image", "delete", name});
    throw;
  }
}

std::string new_photo(tk::Interp& root, RgbaImage image) {
  const std::string name =
      root.call({"image", "create", "photo", "-width", std::to_string(image.width), "-height",
                 std::to_string(image.height)});
  Tk_PhotoImageBlock block{image.pixels.data(), image.width, image.height,
                           image.width * 4,     4,           {0, 1, 2, 3}};
  if (Tk_PhotoPutBlock(root.raw(), find_photo(root, name), &block, 0, 0, image.width, image.height,
                       TK_PHOTO_COMPOSITE_SET) != TCL_OK) {
    root.call({"image", "delete", name});
    throw std::runtime_error("Tk could not fill photo image " + name);
  }
  return name;
}

std::string utf8(const fs::path& path) {
  const std::u8string text = path.u8string();
  return {reinterpret_cast<const char*>(text.data()), text.size()};
}

// Tk's reader would wait for ever on a FIFO and decode a huge picture whole before it is
// shrunk, so only a regular file with a sane size in its header gets that far.
bool picture_file_acceptable(const fs::path& file) {
  const std::optional<std::string> start = read_regular_file_start(file, kPngHeaderSize);
  return start && png_header_acceptable(*start);
}

std::optional<std::string> load_step_image(tk::Interp& root, const fs::path& file) {
  if (!picture_file_acceptable(file)) return std::nullopt;
  try {
    // Absolute, since Tcl reads a leading "~" as somebody's home directory.
    const RgbaImage picture = read_png(root, "-file", utf8(fs::absolute(file)));
    return new_photo(root, resample_lanczos3(picture, kStepPictureSide, kStepPictureSide));
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

}  // namespace

std::map<int, std::optional<std::string>> load_step_images(tk::Interp& root, const fs::path& dir) {
  std::map<int, std::optional<std::string>> images;
  for (int step = 1; step <= kStepCount; ++step) {
    images[step] = load_step_image(root, dir / (std::to_string(step) + ".png"));
  }
  return images;
}

bool image_facility_usable(tk::Interp& root) {
  try {
    const RgbaImage probe = read_png(root, "-data", kProbePng);
    if (!std::equal(probe.pixels.begin(), probe.pixels.end(), std::begin(kProbePixel),
                    std::end(kProbePixel))) {
      return false;
    }
    const RgbaImage resampled = resample_lanczos3(probe, kStepPictureSide, kStepPictureSide);
    for (std::size_t i = 0; i < resampled.pixels.size(); ++i) {
      if (resampled.pixels[i] != kProbePixel[i % 4]) return false;
    }
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

std::map<int, std::optional<std::string>> KV510FlasherGUI::load_images() {
  try {
    return load_step_images(root, program_directory());
  } catch (const std::exception&) {
    // Without a program directory there is nowhere to look: every step shows its number.
    std::map<int, std::optional<std::string>> none;
    for (int step = 1; step <= kStepCount; ++step) none[step] = std::nullopt;
    return none;
  }
}
