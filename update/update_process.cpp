#include "app/app.hpp"

void KV510FlasherGUI::start_update() {}
void KV510FlasherGUI::update_process() {}
int KV510FlasherGUI::run_flash_tool(const std::string&, const std::string&, const std::string&) {
  return 0;
}
