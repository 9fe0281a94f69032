// Decoding a PNG held in memory into the RGBA pixels that Tk's own PNG reader would give.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "ui/lanczos.hpp"

namespace zarnu {

// Every colour type and depth, interlaced or not: palettes and grey are expanded, a tRNS chunk
// becomes alpha, 16-bit samples keep their high byte, and no gamma is applied. None when bytes
// are no valid PNG, a side exceeds max_side or the image data inflates to more than the image
// header implies (it is refused before it is inflated any further).
std::optional<RgbaImage> decode_png(std::string_view bytes, std::uint32_t max_side);

}  // namespace zarnu
