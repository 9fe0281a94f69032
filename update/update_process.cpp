// The start button: the update's files are checked on the GUI thread, the rest runs on a worker.
#include <filesystem>
#include <string>
#include <string_view>
#include <thread>

#include "app/app.hpp"
#include "platform/path_text.hpp"
#include "update/update_sequence.hpp"

namespace zarnu {

namespace {

bool names_existing_file(const std::optional<std::string>& path) {
  std::error_code error;
  return path && std::filesystem::exists(path_from_utf8(*path), error);
}

// The not-found text, and after an empty line why the start could not write the file, if it
// failed: a file that merely seems to be missing would leave the user guessing.
std::string not_found(std::string_view text, const std::optional<std::string>& failure) {
  std::string message(text);
  if (failure) message += "\n\n" + *failure;
  return message;
}

}  // namespace

void KV510FlasherGUI::start_update() {
  if (!names_existing_file(firmware_file)) {
    dialogs.show_error("Fehler", not_found("Firmware nicht gefunden!", extraction_failure));
    return;
  }
  if (!names_existing_file(bossac_path)) {
    dialogs.show_error("Fehler", not_found("Flash-Tool nicht gefunden!", extraction_failure));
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
