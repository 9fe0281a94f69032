// The start button: the update's files are checked on the GUI thread, the rest runs on a worker.
#include <filesystem>
#include <thread>

#include "app/app.hpp"
#include "platform/path_text.hpp"
#include "update/update_sequence.hpp"

namespace {

bool names_existing_file(const std::optional<std::string>& path) {
  std::error_code error;
  return path && std::filesystem::exists(path_from_utf8(*path), error);
}

}  // namespace

void KV510FlasherGUI::start_update() {
  if (!names_existing_file(firmware_file)) {
    dialogs.show_error("Fehler", "Firmware nicht gefunden!");
    return;
  }
  if (!names_existing_file(bossac_path)) {
    dialogs.show_error("Fehler", "Flash-Tool nicht gefunden!");
    return;
  }
  set_button_running();
  set_status("Suche zarnu DED-Evuri...", 0);
  // The instructions fill the window; during the update the bar and the log matter.
  scroll_status_into_view();
  // Detached: closing the window ends the program even while an update runs.
  std::thread([this] { update_process(); }).detach();
}

void KV510FlasherGUI::update_process() {
  run_update_sequence(*this, platform,
                      UpdateInputs{flash_files, version_name, tool_silence_limit, probe_time_limit,
                                   flash_time_limit});
}
