// One step picture from its file to the pixels shown, without Tk: safe on any thread.
#pragma once

#include <filesystem>
#include <optional>

#include "ui/lanczos.hpp"

namespace zarnu {

// Side of a step picture as shown, in pixels.
constexpr int kStepPictureSide = 100;

// The picture in file resampled to kStepPictureSide square, or none where the file is missing,
// is no regular file (a link to one counts), is no readable PNG, has a side beyond
// kMaxPictureSide (ui/png_header.hpp) or holds image data that inflates to more than its header
// implies (ui/png_data_meter.hpp).
std::optional<RgbaImage> prepare_step_picture(const std::filesystem::path& file);

}  // namespace zarnu
