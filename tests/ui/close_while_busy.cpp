// The window is closed while a worker waits on it: the program must end at once, with status 0,
// whatever the worker was waiting for, and the worker must not go on with a window that has gone.
//
//   close_while_busy logging   closed from the event loop while the worker floods the log
//   close_while_busy error     closed while the worker's error box is open
#include <tk.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <stdexcept>
#include <thread>

#include "app/app.hpp"
#include "app/startup.hpp"
#include "support/idle_platform.hpp"
#include "support/tk_session.hpp"

namespace {

std::atomic<bool> worker_went_on = false;

// Shaped like the update: a guarded block whose failure is reported, then the button given back.
void worker_body(KV510FlasherGUI& app, bool fail) {
  try {
    try {
      for (int i = 0;; ++i) {
        app.log("Zeile " + std::to_string(i));
        if (fail && i == 100) throw std::runtime_error("Port weg");
      }
    } catch (const std::exception& e) {
      app.show_error(std::string("Fehler: ") + e.what());
    }
    app.set_button_normal();
  } catch (...) {
  }
  worker_went_on = true;
}

}  // namespace

int main(int argc, char** argv) {
  const bool on_error = argc > 1 && std::strcmp(argv[1], "error") == 0;
  Tcl_Interp* interp = create_main_window(argv[0]);
  if (interp == nullptr) return 1;
  tk::Interp root(interp);
  test_support::IdlePlatform platform;
  test_support::RecordingDialogs dialogs;
  if (on_error) dialogs.on_show = [&](const auto&) { root.call({"destroy", "."}); };
  KV510FlasherGUI app(root, platform.platform(), dialogs);
  if (!on_error) root.call({"after", "300", "destroy ."});
  std::thread(worker_body, std::ref(app), on_error).detach();
  Tk_MainLoop();
  // Unlike main, give a worker that was wrongly let go the time to show it.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  end_program(worker_went_on ? 1 : 0);
}
