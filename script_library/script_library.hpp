// Where Tcl and Tk find their script library (init.tcl, tk.tcl, ttk/, encodings, msgcat): on
// Linux the system's, in the Windows program the copy it carries, so it needs no Tcl installed.
#pragma once

#include <tcl.h>

namespace zarnu {

// Call after Tcl_CreateInterp() and before Tcl_Init(). Returns false with the reason as the
// interpreter's result.
bool prepare_script_library(Tcl_Interp* interp);

}  // namespace zarnu
