// Telling the top-level windows of one application apart on a shared X display.
#pragma once

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <string_view>

namespace zarnu::test_support {

inline int ignore_x_error(Display*, XErrorEvent*) { return 0; }

// Whether window's WM_CLASS names application as its instance (Tk takes it from the program's
// name). The window may be gone by the time it is asked (another test's window on the shared
// display): that is no failure, only not ours, where Xlib's default handler would end the test.
inline bool belongs_to(Display* display, Window window, std::string_view application) {
  XClassHint hint{};
  const XErrorHandler previous = XSetErrorHandler(ignore_x_error);
  const Status found = XGetClassHint(display, window, &hint);
  XSync(display, False);
  XSetErrorHandler(previous);
  if (found == 0) return false;
  const bool match = hint.res_name != nullptr && application == hint.res_name;
  XFree(hint.res_name);
  XFree(hint.res_class);
  return match;
}

}  // namespace zarnu::test_support
