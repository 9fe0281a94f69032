#include "app/app.hpp"

void KV510FlasherGUI::setup_status_frame(const std::string&) {}
void KV510FlasherGUI::log(std::string_view) {}
void KV510FlasherGUI::set_status(std::string_view, std::optional<double>) {}
void KV510FlasherGUI::show_error(std::string_view) {}
void KV510FlasherGUI::show_info(std::string_view, std::string_view) {}
