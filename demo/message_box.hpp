// Closing the message box that tk_messageBox shows, as its OK button would: on X11 Tk's own
// dialog, on Windows the system's.
#pragma once

#include "ui/tk.hpp"

namespace zarnu {

// Presses OK in the open message box of this program, if there is one.
void press_message_box_ok(tk::Interp& interp);

}  // namespace zarnu
