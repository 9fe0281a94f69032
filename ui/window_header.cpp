#include "ui/window_header.hpp"

#include "ui/tk.hpp"
#include "ui/window_paths.hpp"

namespace zarnu {

using namespace window_paths;

void add_window_header(tk::Interp& root, const std::string& version_name,
                       const std::string& background, const std::string& accent) {
  root.call({"frame", kHeader, "-bg", background});
  root.call({"pack", kHeader, "-fill", "x", "-pady", "0 10"});
  root.call({"label", kTitle, "-text", "🔧 Softwareupdate für zarnu DED-Evuri QV7", "-font",
             "Helvetica 18 bold", "-fg", "#333", "-bg", background});
  root.call({"pack", kTitle});
  root.call({"label", kVersion, "-text", "Version: " + version_name, "-font", "Helvetica 12 bold",
             "-fg", accent, "-bg", background});
  root.call({"pack", kVersion, "-pady", "5 0"});
}

void add_separator(tk::Interp& root) {
  root.call({"frame", kSeparator, "-height", "2", "-bg", "#ccc"});
  root.call({"pack", kSeparator, "-fill", "x", "-pady", "15"});
}

}  // namespace zarnu
