// The German text of an errno value, for the reasons the user reads in a box.
#pragma once

#include <string>

namespace zarnu {

// German for the failures that files and directories meet; the system's own text otherwise.
std::string german_errno_text(int error);

}  // namespace zarnu
