// The window's scrolling content: a canvas with its scrollbar filling the main window, and in it
// the frame that the sections are packed into. The wheel and the keyboard scroll it.
#pragma once

#include <string>

namespace zarnu {

namespace tk {
class Interp;
}

class ScrollingContent {
 public:
  // Builds the frame, canvas and scrollbar in the main window, with background, and binds the
  // wheel and the keyboard; the scroll region follows the content as it grows.
  ScrollingContent(tk::Interp& root, const std::string& background);
  ScrollingContent(const ScrollingContent&) = delete;
  ScrollingContent& operator=(const ScrollingContent&) = delete;

  // Scrolls for a wheel delta (see wheel_scroll_units).
  void scroll_by_wheel(double delta);
  // Scrolls as little as it can so that widget, inside the content, shows.
  void show(const std::string& widget);

  const std::string& canvas() const { return canvas_; }
  // The Tk path of the frame that holds the sections.
  const std::string& content() const { return content_; }

 private:
  tk::Interp& root_;
  std::string canvas_;
  std::string content_;
};

}  // namespace zarnu
