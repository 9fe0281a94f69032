/*
 * Runs the start sequence: background work first, then Tcl and Tk, then the image check, and
 * finally the window callback. The carried files and pictures are locals of run_updater that the
 * callback borrows by reference. They are destroyed only on the early returns, because a finished
 * window leaves through end_program.
 */
#include "app/startup.hpp"

#include <tk.h>

#include <cstdio>
#include <cstdlib>

#include "app/missing_library_text.hpp"
#include "app/start_failure.hpp"
#include "payload/carried_files.hpp"
#include "platform/compose_cache.hpp"
#include "platform/system_platform.hpp"
#include "script_library/script_library.hpp"
#include "ui/step_images.hpp"
#include "ui/tk.hpp"

namespace zarnu {

void use_private_compose_cache(const CarriedFiles& carried) {
  // Without the directory, libX11 parses the file as it always did.
  if (carried.private_directory()) use_compose_cache_in(*carried.private_directory());
}

Tcl_Interp* create_main_window(const char* argv0) {
  Tcl_FindExecutable(argv0);
  Tcl_Interp* interp = Tcl_CreateInterp();
  // Tk names the application, and the window's class, after argv0.
  Tcl_SetVar2(interp, "argv0", nullptr, argv0, TCL_GLOBAL_ONLY);
  // Short-circuiting keeps the order and stops at the first failure, so the interpreter's result
  // is read before a later step could replace it.
  if (!prepare_script_library(interp) || Tcl_Init(interp) != TCL_OK || Tk_Init(interp) != TCL_OK) {
    report_start_failure(Tcl_GetStringResult(interp));
    return nullptr;
  }
  return interp;
}

bool ensure_image_facility(tk::Interp& root) {
  if (image_facility_usable()) return true;
  // Hides the still empty main window, leaving just the box on screen.
  root.call({"wm", "withdraw", "."});
  root.call({"tk_messageBox", "-icon", "error", "-title", "Fehlende Bibliothek", "-message",
             missing_image_library_text()});
  return false;
}

void end_program(int status) {
  // _Exit runs no destructors or atexit handlers and may drop buffered output, hence the flushes
  // by hand.
  std::fflush(stdout);
  std::fflush(stderr);
  std::_Exit(status);
}

int run_updater(const char* argv0, const UpdaterWindow& window) {
  ignore_broken_pipes();
  CarriedFiles carried(embedded_payloads(), system_places());
  use_private_compose_cache(carried);
  PreparedStepImages pictures(step_pictures_directory());
  Tcl_Interp* interp = create_main_window(argv0);
  if (interp == nullptr) return 1;
  tk::Interp root(interp);
  if (!ensure_image_facility(root)) return 0;
  window(root, carried, pictures);
  end_program(0);
}

}  // namespace zarnu
