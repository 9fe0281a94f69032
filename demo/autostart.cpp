#include "demo/autostart.hpp"

#include <iostream>

#include "app/startup.hpp"
#include "demo/message_box.hpp"

namespace zarnu {

namespace {

constexpr int kAnswerAfterMs = 2000;
constexpr int kPollMs = 50;

struct Autostart {
  KV510FlasherGUI& app;
  SelfAnsweringDialogs& dialogs;
  bool pressed = false;
};

void answer_box(ClientData data) { press_message_box_ok(*static_cast<tk::Interp*>(data)); }

// Waits for the window to show, presses start, then waits for the result and the button's return.
void poll(ClientData data) {
  auto& autostart = *static_cast<Autostart*>(data);
  KV510FlasherGUI& app = autostart.app;
  if (!autostart.pressed) {
    if (app.root.call({"winfo", "ismapped", "."}) == "1") {
      autostart.pressed = true;
      // Nobody watches the unattended run: show its status panel and log, not the instructions.
      app.root.call({app.canvas(), "yview", "moveto", "1.0"});
      app.root.call({app.start_btn(), "invoke"});
    }
  } else if (autostart.dialogs.succeeded &&
             app.root.call({app.start_btn(), "cget", "-state"}) == "normal") {
    end_program(*autostart.dialogs.succeeded ? 0 : 1);
  }
  Tcl_CreateTimerHandler(kPollMs, poll, data);
}

}  // namespace

void SelfAnsweringDialogs::answer_later() {
  Tcl_CreateTimerHandler(kAnswerAfterMs, answer_box, &interp_);
}

void SelfAnsweringDialogs::show_error(const std::string& title, const std::string& text) {
  std::cout << title << ": " << text << std::endl;
  answer_later();
  real_.show_error(title, text);
  succeeded = false;
}

void SelfAnsweringDialogs::show_info(const std::string& title, const std::string& text) {
  std::cout << title << ": " << text << std::endl;
  answer_later();
  real_.show_info(title, text);
  succeeded = true;
}

void arm_autostart(KV510FlasherGUI& app, SelfAnsweringDialogs& dialogs) {
  // Lives until the program ends.
  auto* autostart = new Autostart{app, dialogs};
  Tcl_CreateTimerHandler(kPollMs, poll, autostart);
}

}  // namespace zarnu
