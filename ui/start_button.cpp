#include "ui/start_button.hpp"

#include <utility>

#include "ui/tk.hpp"
#include "ui/window_paths.hpp"

namespace zarnu {

using window_paths::child_path;

StartButton::StartButton(tk::Interp& root, const std::string& parent, const std::string& background,
                         const std::string& colour, const std::string& version_name,
                         std::function<void()> on_press)
    : root_(root), version_name_(version_name) {
  const std::string frame = child_path(parent, "buttons");
  root_.call({"frame", frame, "-bg", background});
  root_.call({"pack", frame, "-fill", "x", "-pady", "10 0"});

  root_.create_command(window_paths::kStartCommand,
                       [press = std::move(on_press)](const tk::CommandWords&) { press(); });
  path_ = child_path(frame, "start");
  root_.call({"button", path_, "-font", "Helvetica 14 bold", "-padx", "40", "-pady", "8", "-cursor",
              "hand2", "-command", window_paths::kStartCommand});
  root_.call({path_, "configure", "-bg", colour, "-fg", "white", "-activebackground", "#45a049",
              "-activeforeground", "white"});
  set_normal();
  root_.call({"pack", path_, "-pady", "0 8"});
  // Return and the keypad's Enter press the focused button with Tk's own Space binding: it
  // shows the press, then invokes, and ignores a disabled button.
  const std::string press = root_.call({"bind", "Button", "<Key-space>"});
  root_.call({"bind", path_, "<Return>", press});
  root_.call({"bind", path_, "<KP_Enter>", press});

  const std::string warning = child_path(frame, "warning");
  root_.call({"label", warning, "-text",
              "⚠️  Wichtig: Lassen Sie die Uhr während des Updates am Kabel angeschlossen!",
              "-font", "Helvetica 10", "-fg", "#666", "-bg", background, "-wraplength", "600"});
  root_.call({"pack", warning});
}

void StartButton::set_normal() {
  root_.call({path_, "configure", "-state", "normal", "-text",
              "🚀 Update starten\n(" + version_name_ + ")"});
}

void StartButton::set_running() {
  root_.call({path_, "configure", "-state", "disabled", "-text", "Update läuft..."});
}

}  // namespace zarnu
