// Step pictures: PNG files beside the executable, resampled to 100 x 100 for the instruction
// panel.
#pragma once

#include <array>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "ui/step_picture.hpp"

namespace zarnu {

namespace tk {
class Interp;
}

// How many steps the instructions show, numbered from 1.
constexpr int kStepCount = 4;

// The step pictures "1.png" to "{kStepCount}.png" of a directory, read, decoded and resampled
// on threads of their own from construction on, so that the work overlaps with what the GUI
// thread does meanwhile. What counts as a picture: see prepare_step_picture.
class PreparedStepImages {
 public:
  // Without a directory every step shows its number.
  explicit PreparedStepImages(const std::optional<std::filesystem::path>& dir);
  ~PreparedStepImages();
  PreparedStepImages(const PreparedStepImages&) = delete;
  PreparedStepImages& operator=(const PreparedStepImages&) = delete;

  // Waits for the pictures and maps steps 1 to kStepCount each to a Tk photo made of its
  // picture, or to none. On the GUI thread, once.
  std::map<int, std::optional<std::string>> put(tk::Interp& root);

 private:
  void join();

  // Each written only by its own thread, read only after join().
  std::array<std::optional<RgbaImage>, kStepCount> pictures_;
  std::vector<std::thread> threads_;
};

// Where the step pictures are looked for: the program directory, where it can be found.
std::optional<std::filesystem::path> step_pictures_directory();

// The same, all at once.
std::map<int, std::optional<std::string>> load_step_images(tk::Interp& root,
                                                           const std::filesystem::path& dir);

// True when PNG data can be decoded and pixman can resample it.
bool image_facility_usable();

}  // namespace zarnu
