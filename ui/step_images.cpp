#include "ui/step_images.hpp"

#include "app/app.hpp"

bool image_facility_usable(tk::Interp&) { return true; }

std::map<int, std::optional<std::string>> KV510FlasherGUI::load_images() { return {}; }
