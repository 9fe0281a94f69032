// Tk paths of the window's fixed frame and the names of the program's own Tcl commands. The
// sections built by the setup functions name their widgets below the parent they are given.
#pragma once

#include <string>

namespace zarnu::window_paths {

// The path of the widget name below parent.
inline std::string child_path(const std::string& parent, const std::string& name) {
  return (parent == "." ? "" : parent) + "." + name;
}

inline constexpr const char* kMain = ".main";
inline constexpr const char* kCanvas = ".main.canvas";
inline constexpr const char* kScrollbar = ".main.scrollbar";
inline constexpr const char* kContent = ".main.canvas.content";

inline constexpr const char* kHeader = ".main.canvas.content.header";
inline constexpr const char* kTitle = ".main.canvas.content.header.title";
inline constexpr const char* kVersion = ".main.canvas.content.header.version";
inline constexpr const char* kSeparator = ".main.canvas.content.separator";

inline constexpr const char* kStartCommand = "updater_start_update";
inline constexpr const char* kWheelCommand = "updater_mousewheel";
inline constexpr const char* kFitScrollRegionCommand = "updater_fit_scroll_region";

}  // namespace zarnu::window_paths
