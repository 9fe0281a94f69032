// Telling the user that the window cannot be opened at all.
#pragma once

#include <string_view>

namespace zarnu {

// Says that Tk could not be started, and why: on standard error, and on Windows, where a program
// started from Explorer has no standard error, in a message box as well (returns once the user
// has closed it).
void report_start_failure(std::string_view reason);

}  // namespace zarnu
