// The steps of main() that every build of the updater shares.
#pragma once

#include <tcl.h>

#include <functional>

namespace zarnu {

class CarriedFiles;
class PreparedStepImages;

namespace tk {
class Interp;
}

// The window of one build: builds the application on root and runs Tk's main loop.
using UpdaterWindow =
    std::function<void(tk::Interp& root, CarriedFiles& carried, PreparedStepImages& pictures)>;

// What main() does in every build: the carried files and the step pictures begin on threads of
// their own at once, while Tk starts; then window runs, and the program ends with it. Returns the
// exit status when no window comes up: 1 without Tk, 0 after the "Fehlende Bibliothek" box.
int run_updater(const char* argv0, const UpdaterWindow& window);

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
