// The demo updater: the same program, but its ports are those of the simulated watch.
#include <tk.h>

#include "app/app.hpp"
#include "app/startup.hpp"
#include "demo/autostart.hpp"
#include "demo/demo_options.hpp"
#include "demo/demo_platform.hpp"

int main(int argc, char** argv) {
  const auto options = zarnu::parse_demo_options({argv + 1, argv + argc});
  if (!options) return 2;
  zarnu::ignore_broken_pipes();
  zarnu::CarriedFiles carried(zarnu::embedded_payloads(), zarnu::system_places());
  zarnu::use_private_compose_cache(carried);
  zarnu::PreparedStepImages pictures(zarnu::step_pictures_directory());
  Tcl_Interp* interp = zarnu::create_main_window(argv[0]);
  if (interp == nullptr) return 1;
  zarnu::tk::Interp root(interp);
  if (!zarnu::ensure_image_facility(root)) return 0;

  zarnu::DemoPlatform platform(options->ports_file);
  zarnu::SelfAnsweringDialogs self_answering(root);
  zarnu::TkDialogs interactive(root);
  zarnu::Dialogs& dialogs =
      options->autostart ? static_cast<zarnu::Dialogs&>(self_answering) : interactive;
  zarnu::KV510FlasherGUI app(root, platform.platform(), dialogs, carried, pictures);
  if (options->autostart) zarnu::arm_autostart(app, self_answering);
  Tk_MainLoop();
  zarnu::end_program(0);
}
