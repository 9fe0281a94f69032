// Where the main window goes on a screen too low for it: pure geometry in screen pixels.
#pragma once

#include <optional>
#include <string>

namespace zarnu {

inline constexpr int kWindowWidth = 800;
inline constexpr int kWindowHeight = 850;

struct ScreenRect {
  int x = 0, y = 0, width = 0, height = 0;
};

// What the title bar and borders add to the window's width and height.
struct FrameSize {
  int width = 0, height = 0;
  bool operator==(const FrameSize&) const = default;
};

struct WindowGeometry {
  int width = 0, height = 0, x = 0, y = 0;
  bool operator==(const WindowGeometry&) const = default;
};

// None where the window and its frame fit into the work area: the system places it. Otherwise
// the window keeps its width and gets the height the area leaves beside the frame; the frame
// stands at the area's top, centred across it (at its left edge where the area is narrower).
std::optional<WindowGeometry> fitted_window(ScreenRect work_area, FrameSize frame);

// As wm geometry takes it: "800x718+283+0".
std::string geometry_text(const WindowGeometry& geometry);

}  // namespace zarnu
