#include "script_library/script_library.hpp"

// The system's Tcl finds its own library.
bool prepare_script_library(Tcl_Interp* /*interp*/) { return true; }
