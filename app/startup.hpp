// The steps of main() that every build of the updater shares.
#pragma once

#include <tcl.h>

namespace zarnu {

class CarriedFiles;

namespace tk {
class Interp;
}

// Points libX11's Compose cache into the private directory of the carried files, where there is
// one. Before Tk starts.
void use_private_compose_cache(const CarriedFiles& carried);

// Creates the interpreter with Tk loaded, or reports why not (report_start_failure) and returns
// null.
Tcl_Interp* create_main_window(const char* argv0);

// Tells whether step pictures can be read and resampled; if not, shows the "Fehlende Bibliothek"
// box (the call returns once it was closed) and returns false.
bool ensure_image_facility(tk::Interp& root);

// Ends the process at once, with the given status, once the window has gone. A worker thread
// that still waits for the GUI is not joined, and nothing is torn down that it could still use.
[[noreturn]] void end_program(int status);

}  // namespace zarnu
