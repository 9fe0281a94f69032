#include <charconv>
#include <string>

#include "app/app.hpp"
#include "ui/content_view.hpp"
#include "ui/mousewheel.hpp"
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

void KV510FlasherGUI::setup_ui() {
  root.call({"frame", kMain, "-bg", bg_color});
  root.call({"pack", kMain, "-fill", "both", "-expand", "1"});

  canvas = kCanvas;
  root.call({"canvas", canvas, "-bg", bg_color, "-highlightthickness", "0", "-yscrollcommand",
             command_script(root, kScrollbar, "set")});
  root.call({"ttk::scrollbar", kScrollbar, "-orient", "vertical", "-command",
             command_script(root, kCanvas, "yview")});
  root.call({"pack", canvas, "-side", "left", "-fill", "both", "-expand", "1"});
  root.call({"pack", kScrollbar, "-side", "right", "-fill", "y"});

  root.call({"frame", kContent, "-bg", bg_color, "-padx", "20", "-pady", "20"});
  root.call({canvas, "create", "window", "0", "0", "-window", kContent, "-anchor", "nw"});

  root.call({"frame", kHeader, "-bg", bg_color});
  root.call({"pack", kHeader, "-fill", "x", "-pady", "0 10"});
  root.call({"label", kTitle, "-text", "🔧 Softwareupdate für zarnu DED-Evuri QV7", "-font",
             "Helvetica 18 bold", "-fg", "#333", "-bg", bg_color});
  root.call({"pack", kTitle});
  root.call({"label", kVersion, "-text", "Version: " + version_name, "-font", "Helvetica 12 bold",
             "-fg", accent_color, "-bg", bg_color});
  root.call({"pack", kVersion, "-pady", "5 0"});

  setup_instruction_frame(kContent);

  root.call({"frame", kSeparator, "-height", "2", "-bg", "#ccc"});
  root.call({"pack", kSeparator, "-fill", "x", "-pady", "15"});

  setup_button_frame(kContent);
  setup_status_frame(kContent);

  root.create_command(kFitScrollRegionCommand, [this](const tk::CommandWords&) {
    root.call({canvas, "configure", "-scrollregion", root.call({canvas, "bbox", "all"})});
  });
  root.call({"bind", kContent, "<Configure>", kFitScrollRegionCommand});

  root.create_command(kWheelCommand,
                      [this](const tk::CommandWords& words) { on_mousewheel(wheel_delta(words)); });
  const std::string wheel = kWheelCommand;
  root.call({"bind", "all", "<MouseWheel>", wheel + " %D"});
  // Tk 8.6 on X11 reports the wheel as buttons 4 and 5, never as <MouseWheel>.
  root.call({"bind", "all", "<Button-4>", wheel + " 120"});
  root.call({"bind", "all", "<Button-5>", wheel + " -120"});
  setup_keyboard_scrolling(root, canvas, kContent);
}

void KV510FlasherGUI::setup_button_frame(const std::string& parent) {
  const std::string frame = child_path(parent, "buttons");
  root.call({"frame", frame, "-bg", bg_color});
  root.call({"pack", frame, "-fill", "x", "-pady", "10 0"});

  root.create_command(kStartCommand, [this](const tk::CommandWords&) { start_update(); });
  start_btn = child_path(frame, "start");
  root.call({"button", start_btn, "-font", "Helvetica 14 bold", "-padx", "40", "-pady", "8",
             "-cursor", "hand2", "-command", kStartCommand});
  root.call({start_btn, "configure", "-bg", success_color, "-fg", "white", "-activebackground",
             "#45a049", "-activeforeground", "white"});
  set_button_normal();
  root.call({"pack", start_btn, "-pady", "0 8"});
  // Return and the keypad's Enter press the focused button with Tk's own Space binding: it
  // shows the press, then invokes, and ignores a disabled button.
  const std::string press = root.call({"bind", "Button", "<Key-space>"});
  root.call({"bind", start_btn, "<Return>", press});
  root.call({"bind", start_btn, "<KP_Enter>", press});

  const std::string warning = child_path(frame, "warning");
  root.call({"label", warning, "-text",
             "⚠️  Wichtig: Lassen Sie die Uhr während des Updates am Kabel angeschlossen!",
             "-font", "Helvetica 10", "-fg", "#666", "-bg", bg_color, "-wraplength", "600"});
  root.call({"pack", warning});
}

void KV510FlasherGUI::on_mousewheel(double delta) {
  const int units = wheel_scroll_units(delta);
  if (units != 0) root.call({canvas, "yview", "scroll", std::to_string(units), "units"});
}

void KV510FlasherGUI::set_button_normal() {
  gui.run([this] {
    root.call({start_btn, "configure", "-state", "normal", "-text",
               "🚀 Update starten\n(" + version_name + ")"});
  });
}

void KV510FlasherGUI::set_button_running() {
  gui.run([this] {
    root.call({start_btn, "configure", "-state", "disabled", "-text", "Update läuft..."});
  });
}

}  // namespace zarnu
