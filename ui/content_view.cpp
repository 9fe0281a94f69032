/*
 * Scrolls the window's canvas for keyboard users. Tk's events call two registered commands: one
 * brings a newly focused widget into view through show_in_view, the other turns paging and arrow
 * keys into canvas scrolling. Both are bound for all widgets, so each command first decides
 * whether the event concerns the canvas.
 */
#include "ui/content_view.hpp"

#include <charconv>
#include <memory>
#include <string>

#include "ui/scroll_into_view.hpp"
#include "ui/tk.hpp"

namespace zarnu {

namespace {

constexpr const char* kFocusCommand = "updater_show_focus";
constexpr const char* kScrollKeyCommand = "updater_scroll_key";

// A number as Tk gives it, read without regard to the C locale.
double tk_number(const std::string& text) {
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be a number; "12px" stops at the "p" and throws.
  if (error != std::errc() || end != text.data() + text.size())
    throw tk::Error("keine Zahl: " + text);
  return value;
}

// The dot after the parent's path matters: ".a.b" is inside ".a", but ".ab" is not, nor is ".a"
// itself.
bool is_inside(const std::string& widget, const std::string& parent) {
  return widget.size() > parent.size() && widget.starts_with(parent) &&
         widget[parent.size()] == '.';
}

}  // namespace

void show_in_view(tk::Interp& root, const std::string& canvas, const std::string& content,
                  const std::string& widget) {
  // Lets Tk finish pending layout first, or the positions read below could be out of date.
  root.call({"update", "idletasks"});
  // The content sits at the canvas's origin, so its own coordinates are the canvas's.
  const double top = tk_number(root.call({"winfo", "rooty", widget})) -
                     tk_number(root.call({"winfo", "rooty", content}));
  const double bottom = top + tk_number(root.call({"winfo", "height", widget}));
  const double view_top = tk_number(root.call({canvas, "canvasy", "0"}));
  const double view_height = tk_number(root.call({"winfo", "height", canvas}));
  const std::string region = root.call({canvas, "cget", "-scrollregion"});
  if (region.empty()) return;  // not laid out yet
  // The fourth value is the bottom edge: 1200 in "0 0 600 1200".
  const double content_height = tk_number(root.call({"lindex", region, "3"}));
  const double new_top = view_top_showing(top, bottom, view_top, view_height);
  if (content_height > 0 && new_top != view_top) {
    // moveto takes a fraction of the scroll region: a new top of 300 in 1200 is 0.25. The check
    // above keeps the division from zero and skips a move that changes nothing.
    root.call({canvas, "yview", "moveto", std::to_string(new_top / content_height)});
  }
}

void setup_keyboard_scrolling(tk::Interp& root, const std::string& canvas,
                              const std::string& content) {
  // Lives as long as the command that holds it and carries the last focused widget from one event
  // to the next.
  auto last_focus = std::make_shared<std::string>();
  root.create_command(kFocusCommand,
                      [&root, canvas, content, last_focus](const tk::CommandWords& words) {
                        const std::string& widget = words.at(1);
                        // A repeated event for the same widget, as when the window becomes active
                        // again, must not undo the user's own scrolling.
                        if (!is_inside(widget, content) || widget == *last_focus) return;
                        *last_focus = widget;
                        show_in_view(root, canvas, content, widget);
                      });
  root.create_command(kScrollKeyCommand, [&root, canvas](const tk::CommandWords& words) {
    const std::string& widget = words.at(1);
    // Keys in other top-level windows must not move this canvas, and a text widget scrolls itself
    // with the same keys.
    if (root.call({"winfo", "toplevel", widget}) != "." ||
        root.call({"winfo", "class", widget}) == "Text") {
      return;
    }
    // The binding passes the unit before the count, while Tk wants "scroll -1 pages", hence 3
    // before 2.
    root.call({canvas, "yview", "scroll", words.at(3), words.at(2)});
  });
  const std::string focus = kFocusCommand;
  // Without a leading "+", the script replaces an earlier binding of the same event on "all".
  root.call({"bind", "all", "<FocusIn>", focus + " %W"});
  const std::string scroll = kScrollKeyCommand;
  root.call({"bind", "all", "<Key-Prior>", scroll + " %W pages -1"});
  root.call({"bind", "all", "<Key-Next>", scroll + " %W pages 1"});
  root.call({"bind", "all", "<Key-Up>", scroll + " %W units -1"});
  root.call({"bind", "all", "<Key-Down>", scroll + " %W units 1"});
}

}  // namespace zarnu
