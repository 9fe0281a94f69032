// One Tk main window per test process, on the thread that runs the tests.
#pragma once

#include <tcl.h>
#include <tk.h>

#include <chrono>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "ui/dialogs.hpp"
#include "ui/tk.hpp"

namespace zarnu::test_support {

// The interpreter of this process, created with Tk on first use (the tests need a display).
inline tk::Interp& tk_interp() {
  static tk::Interp* interp = [] {
    Tcl_FindExecutable(nullptr);
    Tcl_Interp* raw = Tcl_CreateInterp();
    if (Tcl_Init(raw) != TCL_OK || Tk_Init(raw) != TCL_OK) {
      throw std::runtime_error(std::string("Tk: ") + Tcl_GetStringResult(raw));
    }
    return new tk::Interp(raw);  // lives until the process ends
  }();
  return *interp;
}

// Removes every child of the main window, so that a test starts from an empty window.
inline void clear_window(tk::Interp& interp) {
  interp.call({"eval", "destroy", "{*}[winfo children .]"});
}

// Tcl starts its notifier thread the first time the event loop waits: after this call the
// process has all the threads the event loop brings.
inline void start_event_loop_threads(tk::Interp& interp) {
  interp.call({"after", "1", "set", "test_support_waited", "1"});
  interp.call({"vwait", "test_support_waited"});
}

// Runs the event loop until done() holds or the time is up; returns done().
inline bool pump_until(const std::function<bool()>& done,
                       std::chrono::milliseconds limit = std::chrono::seconds(10)) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    if (Tcl_DoOneEvent(TCL_DONT_WAIT | TCL_ALL_EVENTS) == 0) Tcl_Sleep(1);
  }
  return true;
}

// Message boxes answered by the test: records what was shown and runs on_show while it is open.
class RecordingDialogs : public Dialogs {
 public:
  struct Box {
    std::string kind, title, text;
  };
  std::vector<Box> shown;
  std::function<void(const Box&)> on_show;

  void show_error(const std::string& title, const std::string& text) override {
    record({"error", title, text});
  }
  void show_info(const std::string& title, const std::string& text) override {
    record({"info", title, text});
  }

 private:
  void record(Box box) {
    shown.push_back(box);
    if (on_show) on_show(box);
  }
};

}  // namespace zarnu::test_support
