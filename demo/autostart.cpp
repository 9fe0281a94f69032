#include "demo/autostart.hpp"

#include "app/startup.hpp"

namespace {

constexpr int kAnswerAfterMs = 2000;
constexpr int kPollMs = 50;
// tk_messageBox's own dialog on X11 and its button.
constexpr const char* kMessageBox = ".__tk__messagebox";
constexpr const char* kOkButton = ".__tk__messagebox.ok";

struct Autostart {
  KV510FlasherGUI& app;
  SelfAnsweringDialogs& dialogs;
  bool pressed = false;
};

void answer_box(ClientData data) {
  auto& interp = *static_cast<tk::Interp*>(data);
  if (interp.call({"winfo", "exists", kMessageBox}) == "1") interp.call({kOkButton, "invoke"});
}

// Waits for the window to show, presses start, then waits for the result and the button's return.
void poll(ClientData data) {
  auto& autostart = *static_cast<Autostart*>(data);
  KV510FlasherGUI& app = autostart.app;
  if (!autostart.pressed) {
    if (app.root.call({"winfo", "ismapped", "."}) == "1") {
      autostart.pressed = true;
      // Nobody watches the unattended run: show its status panel and log, not the instructions.
      app.root.call({app.canvas, "yview", "moveto", "1.0"});
      app.root.call({app.start_btn, "invoke"});
    }
  } else if (autostart.dialogs.succeeded &&
             app.root.call({app.start_btn, "cget", "-state"}) == "normal") {
    end_program(*autostart.dialogs.succeeded ? 0 : 1);
  }
  Tcl_CreateTimerHandler(kPollMs, poll, data);
}

}  // namespace

void SelfAnsweringDialogs::answer_later() {
  Tcl_CreateTimerHandler(kAnswerAfterMs, answer_box, &interp_);
}

void SelfAnsweringDialogs::show_error(const std::string& title, const std::string& text) {
  answer_later();
  real_.show_error(title, text);
  succeeded = false;
}

void SelfAnsweringDialogs::show_info(const std::string& title, const std::string& text) {
  answer_later();
  real_.show_info(title, text);
  succeeded = true;
}

void arm_autostart(KV510FlasherGUI& app, SelfAnsweringDialogs& dialogs) {
  // Lives until the program ends.
  auto* autostart = new Autostart{app, dialogs};
  Tcl_CreateTimerHandler(kPollMs, poll, autostart);
}
