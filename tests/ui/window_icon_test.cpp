// The program's icon on the real, mapped main window: what the window manager reads off it.
// gtest before Xlib, whose macros (None, Bool) its templates would otherwise meet.
#include <gtest/gtest.h>
// clang-format off
#include <X11/Xlib.h>
#include <X11/Xatom.h>
// clang-format on
#include <tk.h>

#include <cstdint>
#include <map>
#include <vector>

#include "app/app.hpp"
#include "demo/step_pictures/drawings.hpp"
#include "tests/support/idle_platform.hpp"
#include "tests/support/startup_parts.hpp"
#include "tests/support/tk_session.hpp"

namespace zarnu {

namespace {

// _NET_WM_ICON of the window: per size its pixels, as ARGB words.
std::map<int, std::vector<std::uint32_t>> net_wm_icons(Display* display, Window window) {
  Atom type = None;
  int format = 0;
  unsigned long count = 0, left = 0;
  unsigned char* data = nullptr;
  const Atom property = XInternAtom(display, "_NET_WM_ICON", False);
  std::map<int, std::vector<std::uint32_t>> icons;
  if (XGetWindowProperty(display, window, property, 0, 1 << 24, False, XA_CARDINAL, &type, &format,
                         &count, &left, &data) != Success ||
      data == nullptr) {
    return icons;
  }
  const auto* words = reinterpret_cast<const unsigned long*>(data);  // 32-bit items as longs
  for (unsigned long at = 0; at + 2 <= count;) {
    const unsigned long width = words[at], height = words[at + 1];
    at += 2;
    if (width != height || at + width * height > count) break;
    icons[static_cast<int>(width)].assign(words + at, words + at + width * height);
    at += width * height;
  }
  XFree(data);
  return icons;
}

// Tk puts a toplevel into a wrapper window of its own, which the window manager reads.
Window wrapper_window(Display* display, Tk_Window toplevel) {
  Window root = 0, parent = 0;
  Window* children = nullptr;
  unsigned int count = 0;
  XQueryTree(display, Tk_WindowId(toplevel), &root, &parent, &children, &count);
  if (children != nullptr) XFree(children);
  return parent;
}

// The drawing as ARGB words, as the window manager gets it.
std::vector<std::uint32_t> drawn_icon(int size) {
  const std::vector<std::uint8_t> rgba = program_icon(size).rgba();
  std::vector<std::uint32_t> argb;
  for (std::size_t i = 0; i + 4 <= rgba.size(); i += 4) {
    argb.push_back(std::uint32_t{rgba[i + 3]} << 24 | std::uint32_t{rgba[i]} << 16 |
                   std::uint32_t{rgba[i + 1]} << 8 | rgba[i + 2]);
  }
  return argb;
}

TEST(WindowIcon, MappedWindowCarriesTheProgramsDrawingAtEachSize) {
  tk::Interp& root = test_support::tk_interp();
  test_support::clear_window(root);
  test_support::IdlePlatform platform;
  test_support::RecordingDialogs dialogs;
  test_support::StartupParts parts;
  KV510FlasherGUI app(root, platform.platform(), dialogs, parts.carried, parts.pictures);
  root.call({"update"});

  const Tk_Window main = Tk_MainWindow(root.raw());
  const auto icons = net_wm_icons(Tk_Display(main), wrapper_window(Tk_Display(main), main));
  ASSERT_EQ(icons.size(), 4u) << "no icon of the program's own on the window";
  for (const int size : {16, 32, 48, 64}) {
    ASSERT_TRUE(icons.contains(size)) << size;
    EXPECT_EQ(icons.at(size), drawn_icon(size)) << "the " << size << " pixel icon";
  }
}

}  // namespace

}  // namespace zarnu
