// Members of KV510FlasherGUI: the window's sections, and the start button's states.
#include "app/app.hpp"
#include "ui/window_header.hpp"

namespace zarnu {

void KV510FlasherGUI::setup_ui() {
  // Must come first: the instruction, button and status panels are all built inside
  // content_->content(). The header and the separator are given the root instead.
  content_.emplace(root, bg_color);
  add_window_header(root, version_name, bg_color, accent_color);
  setup_instruction_frame(content_->content());
  add_separator(root);
  setup_button_frame(content_->content());
  setup_status_frame(content_->content());
}

void KV510FlasherGUI::setup_button_frame(const std::string& parent) {
  // The button keeps a callback that holds this, so the window object must neither move nor end
  // while the button can be pressed.
  start_button_.emplace(root, parent, bg_color, success_color, version_name,
                        [this] { start_update(); });
}

void KV510FlasherGUI::on_mousewheel(double delta) { content_->scroll_by_wheel(delta); }

void KV510FlasherGUI::set_button_normal() {
  // Goes through gui.run because the end of an update may be reported from outside the GUI thread.
  gui.run([this] { start_button_->set_normal(); });
}

void KV510FlasherGUI::set_button_running() {
  gui.run([this] { start_button_->set_running(); });
}

}  // namespace zarnu
