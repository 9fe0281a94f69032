// Members of KV510FlasherGUI: the status panel and the reporting, carried out on the GUI thread.
#include "app/app.hpp"

namespace zarnu {

// Has to run before anything is reported: the members below use status_panel_ without checking
// that it exists.
void KV510FlasherGUI::setup_status_frame(const std::string& parent) {
  status_panel_.emplace(root, dialogs, parent, bg_color, version_name);
}

void KV510FlasherGUI::scroll_status_into_view() { content_->show(status_panel_->frame()); }

void KV510FlasherGUI::log(std::string_view message) {
  log_lines({LogLine{std::string(message), std::nullopt}});
}

void KV510FlasherGUI::set_status(std::string_view message, std::optional<double> new_progress) {
  // The message is captured by reference, so this relies on gui.run having finished the work when
  // it returns.
  gui.run([&] { status_panel_->set_status(message, new_progress); });
}

void KV510FlasherGUI::log_lines(const std::vector<LogLine>& lines) {
  // Spares the trip to the GUI thread when there is nothing to add.
  if (lines.empty()) return;
  gui.run([&] { status_panel_->add_lines(lines); });
}

void KV510FlasherGUI::show_error(std::string_view message) {
  // One call for all the steps keeps them together on the GUI thread. The members called inside
  // use gui.run again, so it must allow such nested calls.
  gui.run([&] {
    set_status("❌ Fehler", 0.0);
    log("\n❌ FEHLER: " + std::string(message));
    dialogs.show_error("Fehler", std::string(message));
    // Comes last, so the start button is given back only after the call for the box has returned.
    set_button_normal();
  });
}

void KV510FlasherGUI::show_info(std::string_view title, std::string_view message) {
  gui.run([&] { dialogs.show_info(std::string(title), std::string(message)); });
}

}  // namespace zarnu
