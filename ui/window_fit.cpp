#include "ui/window_fit.hpp"

#include <algorithm>

namespace zarnu {

std::optional<WindowGeometry> fitted_window(ScreenRect work_area, FrameSize frame) {
  if (kWindowHeight + frame.height <= work_area.height) return std::nullopt;
  const int spare_width = work_area.width - (kWindowWidth + frame.width);
  return WindowGeometry{kWindowWidth, std::max(1, work_area.height - frame.height),
                        work_area.x + std::max(0, spare_width / 2), work_area.y};
}

std::string geometry_text(const WindowGeometry& geometry) {
  return std::to_string(geometry.width) + "x" + std::to_string(geometry.height) + "+" +
         std::to_string(geometry.x) + "+" + std::to_string(geometry.y);
}

}  // namespace zarnu
