// The fixed parts of the window's content: the header with the program's title and the
// firmware's version, and the line above the start button.
#pragma once

#include <string>

namespace zarnu {

namespace tk {
class Interp;
}

// Packs the header into the content frame (window_paths::kContent).
void add_window_header(tk::Interp& root, const std::string& version_name,
                       const std::string& background, const std::string& accent);

// Packs the thin line that separates the instructions from the start button.
void add_separator(tk::Interp& root);

}  // namespace zarnu
