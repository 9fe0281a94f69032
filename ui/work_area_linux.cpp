#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <tk.h>

#include <optional>
#include <string>
#include <vector>

#include "ui/work_area.hpp"

namespace zarnu {

namespace {

// The CARDINAL values of a property of window, or none where it is not set.
std::optional<std::vector<long>> cardinals(Display* display, Window window, const char* name) {
  const Atom atom = XInternAtom(display, name, True);
  if (atom == None) return std::nullopt;
  Atom type = None;
  int format = 0;
  unsigned long count = 0, remaining = 0;
  unsigned char* data = nullptr;
  const int status = XGetWindowProperty(display, window, atom, 0, 1024, False, XA_CARDINAL, &type,
                                        &format, &count, &remaining, &data);
  std::optional<std::vector<long>> values;
  // Xlib hands 32-bit values as longs.
  if (status == Success && type == XA_CARDINAL && format == 32) {
    const long* longs = reinterpret_cast<const long*>(data);
    values.emplace(longs, longs + count);
  }
  if (data != nullptr) XFree(data);
  return values;
}

// The size of window as the X server has it now, with or without its border.
std::optional<FrameSize> window_size(Display* display, Window window, bool with_border) {
  Window root = None;
  int x = 0, y = 0;
  unsigned width = 0, height = 0, border = 0, depth = 0;
  if (!XGetGeometry(display, window, &root, &x, &y, &width, &height, &border, &depth)) {
    return std::nullopt;
  }
  const unsigned borders = with_border ? 2 * border : 0;
  return FrameSize{static_cast<int>(width + borders), static_cast<int>(height + borders)};
}

Display* display_of(tk::Interp& root) { return Tk_Display(Tk_MainWindow(root.raw())); }

}  // namespace

ScreenRect screen_work_area(tk::Interp& root) {
  Display* display = display_of(root);
  const int screen = Tk_ScreenNumber(Tk_MainWindow(root.raw()));
  const Window root_window = RootWindow(display, screen);
  const ScreenRect whole{0, 0, DisplayWidth(display, screen), DisplayHeight(display, screen)};

  const auto areas = cardinals(display, root_window, "_NET_WORKAREA");
  if (!areas) return whole;
  // One x, y, width, height per desktop.
  const auto desktop = cardinals(display, root_window, "_NET_CURRENT_DESKTOP");
  std::size_t first =
      desktop && !desktop->empty() ? 4 * static_cast<std::size_t>((*desktop)[0]) : 0;
  if (first + 4 > areas->size()) first = 0;
  if (areas->size() < 4 || (*areas)[first + 2] <= 0 || (*areas)[first + 3] <= 0) return whole;
  return ScreenRect{static_cast<int>((*areas)[first]), static_cast<int>((*areas)[first + 1]),
                    static_cast<int>((*areas)[first + 2]), static_cast<int>((*areas)[first + 3])};
}

FrameSize main_window_frame(tk::Interp& root) {
  // The window manager's outermost frame, or the window itself where none frames it.
  const Window frame = std::stoul(root.call({"wm", "frame", "."}), nullptr, 16);
  const Window window = std::stoul(root.call({"winfo", "id", "."}), nullptr, 16);
  if (frame == None || window == None) return {};
  // A window manager may drop its frame at any time; an X error must not end the program.
  Tk_ErrorHandler ignore_errors =
      Tk_CreateErrorHandler(display_of(root), -1, -1, -1, nullptr, nullptr);
  const auto outer = window_size(display_of(root), frame, true);
  const auto inner = window_size(display_of(root), window, false);
  Tk_DeleteErrorHandler(ignore_errors);
  if (!outer || !inner) return {};
  return FrameSize{outer->width - inner->width, outer->height - inner->height};
}

}  // namespace zarnu
