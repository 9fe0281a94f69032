// Members of KV510FlasherGUI: the start button's update. The files are checked on the GUI
// thread, the rest runs on a worker.
#include <string>
#include <thread>

#include "app/app.hpp"
#include "update/missing_files.hpp"

namespace zarnu {

void KV510FlasherGUI::start_update() {
  if (const auto missing = missing_file_text(firmware_file, bossac_path, extraction_failure)) {
    dialogs.show_error("Fehler", *missing);
    return;
  }
  // The instructions fill the window; during the update the bar and the log matter. Measured
  // with the button's normal text, the taller of its two, the panel stays in view while the
  // button is running and when it comes back.
  scroll_status_into_view();
  set_button_running();
  set_status("Suche zarnu DED-Evuri...", 0);
  // Detached: closing the window ends the program even while an update runs.
  std::thread([this] { update_process(); }).detach();
}

void KV510FlasherGUI::update_process() {
  run_update_sequence(
      *this, platform,
      UpdateInputs{carried_files, version_name, tool_limits, firmware_file, bossac_path});
}

}  // namespace zarnu
