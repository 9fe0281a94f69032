// Member of KV510FlasherGUI: the constructor, which keeps the start-up order.
#include "app/app.hpp"

#include <string>

#include "payload/payload.hpp"
#include "ui/window_icon.hpp"
#include "ui/work_area.hpp"

namespace zarnu {

// Nothing here shows the window or runs the event loop; that is left to the caller. The platform
// is held by value, while the other arguments are kept as references and must outlive this object.
KV510FlasherGUI::KV510FlasherGUI(tk::Interp& root_window, Platform platform_, Dialogs& dialogs_,
                                 CarriedFiles& carried_files_, PreparedStepImages& step_pictures_)
    : root(root_window),
      carried_files(carried_files_),
      step_pictures(step_pictures_),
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
  // status_text and progress hold names of Tcl variables, so these two calls write the variables
  // and leave the members alone.
  root.set_var(status_text, "Bereit");
  root.set_var(progress, 0.0);
  images = load_images();
  // Last, because content_, start_button_ and status_panel_ are empty until it runs; path
  // accessors such as log_text() must not be called before.
  setup_ui();
}

}  // namespace zarnu
