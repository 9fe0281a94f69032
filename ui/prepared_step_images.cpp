#include <tk.h>

#include <stdexcept>
#include <string>
#include <system_error>

#include "ui/step_images.hpp"
#include "ui/tk.hpp"

namespace zarnu {

namespace fs = std::filesystem;

namespace {

std::string new_photo(tk::Interp& root, RgbaImage image) {
  const std::string name =
      root.call({"image", "create", "photo", "-width", std::to_string(image.width), "-height",
                 std::to_string(image.height)});
  Tk_PhotoHandle photo = Tk_FindPhoto(root.raw(), name.c_str());
  Tk_PhotoImageBlock block{image.pixels.data(), image.width, image.height,
                           image.width * 4,     4,           {0, 1, 2, 3}};
  if (photo == nullptr || Tk_PhotoPutBlock(root.raw(), photo, &block, 0, 0, image.width,
                                           image.height, TK_PHOTO_COMPOSITE_SET) != TCL_OK) {
    root.call({"image", "delete", name});
    throw std::runtime_error("Tk could not fill photo image " + name);
  }
  return name;
}

}  // namespace

PreparedStepImages::PreparedStepImages(const std::optional<fs::path>& dir) {
  if (!dir) return;
  for (int step = 1; step <= kStepCount; ++step) {
    std::optional<RgbaImage>& picture = pictures_[step - 1];
    const fs::path file = *dir / (std::to_string(step) + ".png");
    const auto prepare = [&picture, file] { picture = prepare_step_picture(file); };
    try {
      threads_.emplace_back(prepare);
    } catch (const std::system_error&) {
      prepare();  // no thread to be had: the picture is ready all the same, only later
    }
  }
}

PreparedStepImages::~PreparedStepImages() { join(); }

void PreparedStepImages::join() {
  for (std::thread& thread : threads_) thread.join();
  threads_.clear();
}

std::map<int, std::optional<std::string>> PreparedStepImages::put(tk::Interp& root) {
  join();
  std::map<int, std::optional<std::string>> images;
  for (int step = 1; step <= kStepCount; ++step) {
    std::optional<RgbaImage>& picture = pictures_[step - 1];
    try {
      images[step] = picture ? std::optional(new_photo(root, std::move(*picture))) : std::nullopt;
    } catch (const std::exception&) {
      images[step] = std::nullopt;
    }
    picture.reset();
  }
  return images;
}

}  // namespace zarnu
