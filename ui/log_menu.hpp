// The log in the user's hands. Tk's text takes the focus on a click, read-only as it is, so the
// mouse selects and Ctrl+C copies; Ctrl+A selects all of it; the right button, the menu key and
// Shift+F10 open a menu that copies the whole log or saves it to a file.
#pragma once

#include <string>

namespace zarnu {

class Dialogs;

namespace tk {
class Interp;
}

// The menu of log_text (a text widget); firmware is the version label for a saved file's header.
void setup_log_menu(tk::Interp& root, Dialogs& dialogs, const std::string& log_text,
                    const std::string& firmware);

// The Tk path of the menu that setup_log_menu gives log_text.
std::string log_menu_of(const std::string& log_text);

// The whole log, as shown, on the clipboard (Tk ends its lines for the system).
void copy_log(tk::Interp& root, const std::string& log_text);

// Asks for a file with the system's own dialog and saves the log there with a short header; a
// file that cannot be written gets an error box with the reason, and the window stays as it was.
void save_log(tk::Interp& root, Dialogs& dialogs, const std::string& log_text,
              const std::string& firmware);

}  // namespace zarnu
