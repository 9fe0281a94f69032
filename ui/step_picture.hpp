// One step picture from its file to the pixels shown, without Tk: safe on any thread.
#pragma once

#include <filesystem>
#include <optional>

#include "ui/lanczos.hpp"

// Side of a step picture as shown, in pixels.
constexpr int kStepPictureSide = 100;

// The picture in file resampled to kStepPictureSide square, or none where the file is missing,
// is no regular file (a link to one counts), is no readable PNG or has a side beyond
// kMaxPictureSide (ui/png_header.hpp).
std::optional<RgbaImage> prepare_step_picture(const std::filesystem::path& file);
