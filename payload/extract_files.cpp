#include "app/app.hpp"

void KV510FlasherGUI::extract_files() {}
