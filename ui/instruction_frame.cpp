#include "app/app.hpp"

void KV510FlasherGUI::setup_instruction_frame(const std::string&) {}
