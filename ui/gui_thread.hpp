// Carries requests of the update worker over to the GUI thread.
//
// run() called on the GUI thread executes the request at once. Called on any other thread it
// queues a Tcl event to the GUI thread and waits until the request has been carried out there, so
// requests run in the order they were made while the main loop keeps going. If the main loop has
// stopped for good, or Tk's main window has gone, the waiting thread stays blocked until the
// process ends.
#pragma once

#include <tcl.h>

#include <functional>

namespace zarnu {

class GuiThread {
 public:
  // Must be constructed on the thread that owns the Tcl interpreter.
  GuiThread();

  bool is_current() const;
  void run(const std::function<void()>& request);

 private:
  Tcl_ThreadId gui_thread_;
  bool has_window_;  // built with a Tk main window, whose end then ends the program
};

}  // namespace zarnu
