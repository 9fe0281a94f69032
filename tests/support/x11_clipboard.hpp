// The clipboard as another program on the display reads it: a connection of its own asks the
// owner for UTF8_STRING (in pieces, INCR, where the owner sends it so), while pump runs the
// owner's event loop so that it can answer.
#pragma once

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>

namespace zarnu::test_support {

class X11ClipboardReader {
 public:
  X11ClipboardReader() : display_(XOpenDisplay(nullptr)) {
    if (display_ == nullptr) return;
    window_ = XCreateSimpleWindow(display_, DefaultRootWindow(display_), 0, 0, 1, 1, 0, 0, 0);
    XSelectInput(display_, window_, PropertyChangeMask);
    utf8_ = XInternAtom(display_, "UTF8_STRING", False);
    incr_ = XInternAtom(display_, "INCR", False);
    property_ = XInternAtom(display_, "TEST_CLIPBOARD", False);
  }
  ~X11ClipboardReader() {
    if (display_ == nullptr) return;
    XDestroyWindow(display_, window_);
    XCloseDisplay(display_);
  }
  X11ClipboardReader(const X11ClipboardReader&) = delete;
  X11ClipboardReader& operator=(const X11ClipboardReader&) = delete;

  // None when nobody answers in time or the owner refuses UTF8_STRING.
  std::optional<std::string> read(const std::function<void()>& pump,
                                  std::chrono::milliseconds limit = std::chrono::seconds(5)) {
    if (display_ == nullptr) return std::nullopt;
    XConvertSelection(display_, XInternAtom(display_, "CLIPBOARD", False), utf8_, property_,
                      window_, CurrentTime);
    XFlush(display_);
    const auto end = std::chrono::steady_clock::now() + limit;
    std::string content;
    bool incremental = false;
    while (std::chrono::steady_clock::now() < end) {
      pump();
      while (XPending(display_) > 0) {
        XEvent event;
        XNextEvent(display_, &event);
        if (event.type == SelectionNotify) {
          if (event.xselection.property == None) return std::nullopt;
          Atom type = None;
          const std::string piece = take_property(type);
          if (type == incr_) {
            incremental = true;  // the pieces follow, each announced by a new value
            continue;
          }
          if (type != utf8_) return std::nullopt;
          return piece;
        }
        if (incremental && event.type == PropertyNotify && event.xproperty.atom == property_ &&
            event.xproperty.state == PropertyNewValue) {
          Atom type = None;
          const std::string piece = take_property(type);
          if (piece.empty()) return content;
          content += piece;
        }
      }
    }
    return std::nullopt;
  }

 private:
  // Reads and deletes the property, which tells an INCR sender to go on.
  std::string take_property(Atom& type) {
    int format = 0;
    unsigned long count = 0, left = 0;
    unsigned char* data = nullptr;
    XGetWindowProperty(display_, window_, property_, 0, 1 << 24, True, AnyPropertyType, &type,
                       &format, &count, &left, &data);
    std::string bytes;
    if (data != nullptr && format == 8) bytes.assign(reinterpret_cast<char*>(data), count);
    if (data != nullptr) XFree(data);
    XFlush(display_);
    return bytes;
  }

  Display* display_;
  Window window_ = 0;
  Atom utf8_ = None, incr_ = None, property_ = None;
};

}  // namespace zarnu::test_support
