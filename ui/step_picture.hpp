// One step picture from its file to the pixels shown, without Tk: safe on any thread.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "ui/lanczos.hpp"

namespace zarnu {

// Side of a step picture as shown, in pixels.
constexpr int kStepPictureSide = 100;

// A picture's file, opened once: what is checked of it and what is decoded are the same bytes,
// whatever becomes of its name meanwhile.
class PictureFile {
 public:
  virtual ~PictureFile() = default;

  // Its size when it was opened.
  virtual std::uint64_t size() const = 0;

  // The next count bytes, fewer only at its end; none when it cannot be read.
  virtual std::optional<std::string> read(std::size_t count) = 0;
};

// The file opened, or none where it is missing or is no regular file (a link to one counts).
// Never waits on a FIFO or a device.
std::unique_ptr<PictureFile> open_picture_file(const std::filesystem::path& file);

using OpenPictureFile =
    std::function<std::unique_ptr<PictureFile>(const std::filesystem::path& file)>;

// The picture in file resampled to kStepPictureSide square, or none where it cannot be opened,
// is no readable PNG, has a side beyond kMaxPictureSide (ui/png_header.hpp) or holds image data
// that inflates to more than its header implies (ui/png_data_meter.hpp). Large pictures are
// decoded one at a time, however many threads ask.
std::optional<RgbaImage> prepare_step_picture(const std::filesystem::path& file,
                                              const OpenPictureFile& open = open_picture_file);

}  // namespace zarnu
