#include "ui/scrolling_content.hpp"

#include <charconv>

#include "ui/content_view.hpp"
#include "ui/mousewheel.hpp"
#include "ui/tk.hpp"
#include "ui/window_paths.hpp"

namespace zarnu {

using namespace window_paths;

namespace {

// A Tcl command as one script word (for -command and -yscrollcommand), quoted by Tcl itself.
std::string command_script(tk::Interp& interp, const char* widget, const char* subcommand) {
  return interp.call({"list", widget, subcommand});
}

double wheel_delta(const tk::CommandWords& words) {
  double delta = 0;
  const std::string& word = words.at(1);
  const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), delta);
  if (error != std::errc() || end != word.data() + word.size()) {
    throw tk::Error("kein Mausrad-Wert: " + word);
  }
  return delta;
}

}  // namespace

ScrollingContent::ScrollingContent(tk::Interp& root, const std::string& background)
    : root_(root), canvas_(kCanvas), content_(kContent) {
  root_.call({"frame", kMain, "-bg", background});
  root_.call({"pack", kMain, "-fill", "both", "-expand", "1"});

  root_.call({"canvas", canvas_, "-bg", background, "-highlightthickness", "0", "-yscrollcommand",
              command_script(root_, kScrollbar, "set")});
  root_.call({"ttk::scrollbar", kScrollbar, "-orient", "vertical", "-command",
              command_script(root_, kCanvas, "yview")});
  root_.call({"pack", canvas_, "-side", "left", "-fill", "both", "-expand", "1"});
  root_.call({"pack", kScrollbar, "-side", "right", "-fill", "y"});

  root_.call({"frame", content_, "-bg", background, "-padx", "20", "-pady", "20"});
  root_.call({canvas_, "create", "window", "0", "0", "-window", content_, "-anchor", "nw"});

  root_.create_command(kFitScrollRegionCommand, [this](const tk::CommandWords&) {
    root_.call({canvas_, "configure", "-scrollregion", root_.call({canvas_, "bbox", "all"})});
  });
  root_.call({"bind", content_, "<Configure>", kFitScrollRegionCommand});

  root_.create_command(kWheelCommand, [this](const tk::CommandWords& words) {
    scroll_by_wheel(wheel_delta(words));
  });
  const std::string wheel = kWheelCommand;
  root_.call({"bind", "all", "<MouseWheel>", wheel + " %D"});
  // Tk 8.6 on X11 reports the wheel as buttons 4 and 5, never as <MouseWheel>.
  root_.call({"bind", "all", "<Button-4>", wheel + " 120"});
  root_.call({"bind", "all", "<Button-5>", wheel + " -120"});
  setup_keyboard_scrolling(root_, canvas_, content_);
}

void ScrollingContent::scroll_by_wheel(double delta) {
  const int units = wheel_scroll_units(delta);
  if (units != 0) root_.call({canvas_, "yview", "scroll", std::to_string(units), "units"});
}

void ScrollingContent::show(const std::string& widget) {
  show_in_view(root_, canvas_, content_, widget);
}

}  // namespace zarnu
