#include "ui/window_icon.hpp"

#include <string>
#include <vector>

namespace zarnu {

void set_window_icon(tk::Interp& root) {
  std::vector<std::string> command{"wm", "iconphoto", ".", "-default"};
  for (const char* image : window_icon_images()) {
    command.push_back(root.call({"image", "create", "photo", "-format", "png", "-data", image}));
  }
  root.call(command);
}

}  // namespace zarnu
