// Telling the top-level windows of one application apart on a shared X display.
#pragma once

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <string_view>

namespace test_support {

// Whether window's WM_CLASS names application as its instance (Tk takes it from the program's
// name).
inline bool belongs_to(Display* display, Window window, std::string_view application) {
  XClassHint hint{};
  if (XGetClassHint(display, window, &hint) == 0) return false;
  const bool match = hint.res_name != nullptr && application == hint.res_name;
  XFree(hint.res_name);
  XFree(hint.res_class);
  return match;
}

}  // namespace test_support
