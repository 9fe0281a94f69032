// Step pictures for the tests, written as PNG by Tk itself.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "ui/tk.hpp"

namespace zarnu::test_support {

inline constexpr const char* kLeftColour = "#c83232";
inline constexpr const char* kRightColour = "#2040c8";

// Left half kLeftColour, right half kRightColour, the bottom quarter fully transparent.
inline void write_test_png(tk::Interp& tk, const std::filesystem::path& file, int width,
                           int height) {
  const std::string photo = tk.call({"image", "create", "photo", "-width", std::to_string(width),
                                     "-height", std::to_string(height)});
  const std::string w = std::to_string(width), h = std::to_string(height);
  // Rounded up, so an odd width gives the left side the extra column: for 5 the middle is 3, with
  // columns 0 to 2 left and 3 to 4 right.
  const std::string middle = std::to_string((width + 1) / 2);
  tk.call({photo, "put", kLeftColour, "-to", "0", "0", middle, h});
  // At width 1 the middle is already the right edge, which leaves no column for the second colour.
  if (width > 1) tk.call({photo, "put", kRightColour, "-to", middle, "0", w, h});
  // Integer division: a height of 10 makes rows 8 and 9 transparent, a height below 4 none.
  for (int y = height - height / 4; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      tk.call({photo, "transparency", "set", std::to_string(x), std::to_string(y), "1"});
    }
  }
  tk.call({photo, "write", file.string(), "-format", "png"});
  // Tk keeps a photo until it is deleted by name.
  tk.call({"image", "delete", photo});
}

inline void write_text_file(const std::filesystem::path& file, std::string_view content) {
  std::ofstream(file, std::ios::binary) << content;
}

}  // namespace zarnu::test_support
