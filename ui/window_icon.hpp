// The program's own icon on its windows (title bar, taskbar, window list), instead of Tk's.
#pragma once

#include <span>

#include "ui/tk.hpp"

namespace zarnu {

// The icon at a few sizes, each the base64 text of a PNG (generated at build time).
std::span<const char* const> window_icon_images();

// Sets it on the main window and on every toplevel made after it (dialogs).
void set_window_icon(tk::Interp& root);

}  // namespace zarnu
