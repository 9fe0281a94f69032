// Closes a window the way a window manager does: a WM_DELETE_WINDOW message to every top-level
// window of the given application (the instance name of its WM_CLASS, which Tk takes from the
// program's name). Exit status 0 if one was found.
#include <cstdio>
#include <cstring>

#include "support/window_class.hpp"

namespace {

using zarnu::test_support::belongs_to;

void send_delete(Display* display, Window window) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(display, window, False, NoEventMask, &event);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: close_window APPLICATION\n");
    return 2;
  }
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "close_window: no display\n");
    return 2;
  }
  Window root = 0, parent = 0;
  Window* children = nullptr;
  unsigned int count = 0;
  int found = 0;
  if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count) != 0) {
    for (unsigned int i = 0; i < count; ++i) {
      if (belongs_to(display, children[i], argv[1])) {
        send_delete(display, children[i]);
        ++found;
      }
    }
    XFree(children);
  }
  XFlush(display);
  XCloseDisplay(display);
  return found > 0 ? 0 : 1;
}
