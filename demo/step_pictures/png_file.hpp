// Writes an RGBA picture as a PNG file, uncompressed (stored deflate blocks): the demo's pictures
// are small, and this keeps the generator free of a compression library.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace zarnu {

// rgba: rows top to bottom, four bytes per pixel, colours not multiplied by alpha.
void write_png(const std::filesystem::path& file, int width, int height,
               const std::vector<std::uint8_t>& rgba);

}  // namespace zarnu
