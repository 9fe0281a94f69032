// The view of the window's scrolling content for the keyboard: what takes the focus shows, and
// Page Up/Down and the arrow keys scroll.
#pragma once

#include <string>

namespace zarnu {

namespace tk {
class Interp;
}

// Scrolls canvas, whose window item at its origin is content, as little as it can so that widget
// (inside content) shows; where widget is taller than the view, its top shows.
void show_in_view(tk::Interp& root, const std::string& canvas, const std::string& content,
                  const std::string& widget);

// A widget inside content that takes the focus from another is scrolled into view (not when the
// window merely gets its focus back, which would undo the user's own scrolling). Page Up/Down and
// the arrow keys scroll the content anywhere in the main window but in a text widget, which
// keeps them for its own lines.
void setup_keyboard_scrolling(tk::Interp& root, const std::string& canvas,
                              const std::string& content);

}  // namespace zarnu
