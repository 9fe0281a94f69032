#include "app/app.hpp"

#include <string>

#include "payload/payload.hpp"
#include "platform/temp_directory.hpp"
#include "ui/window_icon.hpp"
#include "ui/work_area.hpp"

KV510FlasherGUI::KV510FlasherGUI(tk::Interp& root_window, Platform platform_, Dialogs& dialogs_)
    : root(root_window),
      flash_files({FIRMWARE_BASE64, FIRMWARE_HASH, [this] { return firmware_file; }},
                  {BOSSAC_BASE64, BOSSAC_HASH, [this] { return bossac_path; }},
                  [] { return system_temp_directory(); }),
      platform(platform_),
      dialogs(dialogs_) {
  root.call({"wm", "title", ".", "Softwareupdate für zarnu DED-Evuri QV7"});
  set_window_icon(root);
  root.call(
      {"wm", "geometry", ".", std::to_string(kWindowWidth) + "x" + std::to_string(kWindowHeight)});
  root.call({"wm", "resizable", ".", "0", "0"});
  keep_main_window_in_work_area(root);
  root.call({".", "configure", "-background", bg_color});
  extract_files();
  version_name = version_label(FIRMWARE_NAME);
  root.set_var(status_text, "Bereit");
  root.set_var(progress, 0.0);
  images = load_images();
  setup_ui();
}
