// Members of KV510FlasherGUI: the instruction panel and the step pictures it shows.
#include "app/app.hpp"
#include "ui/instruction_panel.hpp"

namespace zarnu {

std::map<int, std::optional<std::string>> KV510FlasherGUI::load_images() {
  return step_pictures.put(root);
}

void KV510FlasherGUI::setup_instruction_frame(const std::string& parent) {
  add_instruction_panel(root, parent, images, accent_color);
}

}  // namespace zarnu
