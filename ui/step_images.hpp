// Step pictures: PNG files beside the executable, resampled to 100 x 100 for the instruction
// panel.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>

namespace tk {
class Interp;
}

// How many steps the instructions show, numbered from 1.
constexpr int kStepCount = 4;

// Side of a step picture as shown, in pixels.
constexpr int kStepPictureSide = 100;

// Steps 1 to kStepCount, each mapped to a Tk photo made from "{i}.png" in dir, resampled to
// kStepPictureSide square, or to none where that file is missing, is no regular file (a link to
// one counts), is no readable PNG or has a side beyond kMaxPictureSide (ui/png_header.hpp).
std::map<int, std::optional<std::string>> load_step_images(tk::Interp& root,
                                                           const std::filesystem::path& dir);

// True when Tk can read PNG data and pixman can resample it.
bool image_facility_usable(tk::Interp& root);
