// The window under Wine on a 1366x768 screen, in the real program's start-up: it fits the work
// area with its frame, Tab shows the start button it reaches and Page Down scrolls, Return
// presses the focused start button as Space does (a disabled one ignores it), and starting an
// update brings the status panel into view. Prints one line per check and ends with status 1
// when one fails.
#include <tk.h>
#include <windows.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "app/app.hpp"
#include "tests/support/tk_session.hpp"
#include "tests/windows/check_lines.hpp"

namespace zarnu {

namespace {

using namespace std::chrono_literals;
using test_support::pump_until;
using wine_checks::check;

int number(tk::Interp& root, std::initializer_list<std::string_view> words) {
  return static_cast<int>(std::stod(root.call(words)));
}

// The window with its frame as Windows has it, within the system's work area.
bool frame_within_work_area(tk::Interp& root, std::string& described) {
  RECT area{}, outer{};
  ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
  const auto frame =
      reinterpret_cast<HWND>(std::stoull(root.call({"wm", "frame", "."}), nullptr, 16));
  ::GetWindowRect(frame, &outer);
  described = "frame " + std::to_string(outer.top) + ".." + std::to_string(outer.bottom) +
              " in work area " + std::to_string(area.top) + ".." + std::to_string(area.bottom);
  return outer.top >= area.top && outer.bottom <= area.bottom;
}

void check_fit(tk::Interp& root) {
  std::string described;
  const bool fits = pump_until([&] { return frame_within_work_area(root, described); }, 10s);
  check(fits, "the window fits the work area: " + described);
  check(number(root, {"winfo", "height", "."}) < 850,
        "the window is lower than 850: " + root.call({"winfo", "height", "."}));
}

// Whether widget lies wholly within the canvas's view.
bool shown(KV510FlasherGUI& app, const std::string& widget) {
  tk::Interp& root = app.root;
  root.call({"update"});
  const int top =
      number(root, {"winfo", "rooty", widget}) - number(root, {"winfo", "rooty", app.canvas()});
  return top >= 0 && top + number(root, {"winfo", "height", widget}) <=
                         number(root, {"winfo", "height", app.canvas()});
}

void check_keyboard_scrolling(KV510FlasherGUI& app) {
  tk::Interp& root = app.root;
  root.call({app.canvas(), "yview", "moveto", "0"});
  root.call({"focus", "-force", "."});
  root.call({"update"});
  for (int i = 0; i < 6 && root.call({"focus"}) != app.start_btn(); ++i) {
    const std::string focus = root.call({"focus"});
    root.call({"event", "generate", focus.empty() ? "." : focus, "<Key-Tab>"});
    root.call({"update"});
  }
  check(root.call({"focus"}) == app.start_btn() && shown(app, app.start_btn()),
        "Tab reaches the start button and scrolls it into view");
  root.call({app.canvas(), "yview", "moveto", "0"});
  root.call({"event", "generate", app.start_btn(), "<Key-Next>"});
  root.call({"update"});
  check(number(root, {app.canvas(), "canvasy", "0"}) > 0, "Page Down scrolls the content");
  root.call({app.canvas(), "yview", "moveto", "0"});
}

void check_keys(KV510FlasherGUI& app, test_support::RecordingDialogs& dialogs) {
  const struct {
    const char* key;
    const char* state;
    std::size_t boxes;
  } cases[] = {
      // Tk on Windows reports the keypad's Enter as Return.
      {"<Return>", "normal", 1},
      {"<space>", "normal", 1},
      {"<Return>", "disabled", 0},
  };
  for (const auto& c : cases) {
    dialogs.shown.clear();
    app.root.call({app.start_btn(), "configure", "-state", c.state});
    app.root.call({"focus", "-force", app.start_btn()});
    app.root.call({"update"});
    app.root.call({"event", "generate", app.start_btn(), c.key});
    pump_until([&] { return !dialogs.shown.empty(); }, 1s);
    const bool pressed =
        !dialogs.shown.empty() && dialogs.shown[0].text == "Firmware nicht gefunden!";
    check(dialogs.shown.size() == c.boxes && (c.boxes == 0 || pressed),
          std::string(c.key) + " on the " + c.state + " start button (focus " +
              app.root.call({"focus"}) + "): " + std::to_string(dialogs.shown.size()) + " boxes");
  }
  app.set_button_normal();
}

bool status_panel_shown(KV510FlasherGUI& app) {
  tk::Interp& root = app.root;
  const std::string panel = root.call({"winfo", "parent", app.status_label()});
  const int view_top = number(root, {app.canvas(), "canvasy", "0"});
  const int view_bottom = view_top + number(root, {"winfo", "height", app.canvas()});
  const int top = number(root, {"winfo", "y", panel});
  return top >= view_top && top + number(root, {"winfo", "height", panel}) <= view_bottom;
}

void check_status_scroll(KV510FlasherGUI& app, test_support::RecordingDialogs& dialogs,
                         const std::string& some_file) {
  check(!status_panel_shown(app), "the status panel starts below the window's edge");
  app.firmware_file = some_file;
  app.bossac_path = some_file;
  dialogs.shown.clear();
  app.root.call({app.start_btn(), "invoke"});
  // No watch is found: the update ends in its error box and gives the button back.
  pump_until(
      [&] {
        return !dialogs.shown.empty() &&
               app.root.call({app.start_btn(), "cget", "-state"}) == "normal";
      },
      20s);
  check(status_panel_shown(app), "starting an update brings the status panel into view");
}

void run_checks(KV510FlasherGUI& app, test_support::RecordingDialogs& dialogs) {
  check_fit(app.root);
  check_keyboard_scrolling(app);
  check_keys(app, dialogs);
  check_status_scroll(app, dialogs, app.root.call({"info", "nameofexecutable"}));
}

}  // namespace

}  // namespace zarnu

int main(int /*argc*/, char** argv) {
  return zarnu::wine_checks::run_window_checks(argv, zarnu::run_checks);
}
