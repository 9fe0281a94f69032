#include "script_library/script_library.hpp"

namespace zarnu {

// The system's Tcl finds its own library.
bool prepare_script_library(Tcl_Interp* /*interp*/) { return true; }

}  // namespace zarnu
