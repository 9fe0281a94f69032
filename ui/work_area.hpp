// The main window kept within the screen's work area, where the panels and task bars leave room.
#pragma once

#include "ui/tk.hpp"
#include "ui/window_fit.hpp"

namespace zarnu {

// The work area of the screen of Tk's main window: on X11 the window manager's _NET_WORKAREA
// of the current desktop, the whole screen where no window manager sets one; on Windows the
// system's work area of the main display.
ScreenRect screen_work_area(tk::Interp& root);

// What the window system's frame adds around the main window; nothing before the window exists
// on the screen's side or where nothing frames it.
FrameSize main_window_frame(tk::Interp& root);

// Fits the main window, set to kWindowWidth x kWindowHeight, into the work area now and again
// whenever the frame around it changes (a window manager adds it only once the window maps).
void keep_main_window_in_work_area(tk::Interp& root);

}  // namespace zarnu
