#include "app/app.hpp"

void KV510FlasherGUI::setup_ui() {}
void KV510FlasherGUI::setup_button_frame(const std::string&) {}
void KV510FlasherGUI::on_mousewheel(double) {}
void KV510FlasherGUI::set_button_normal() {}
void KV510FlasherGUI::set_button_running() {}
