// The demo updater: the same program, but its ports are those of the simulated watch.
#include <tk.h>

#include "app/app.hpp"
#include "app/startup.hpp"
#include "demo/autostart.hpp"
#include "demo/demo_options.hpp"
#include "demo/demo_platform.hpp"

int main(int argc, char** argv) {
  const auto options = parse_demo_options({argv + 1, argv + argc});
  if (!options) return 2;
  ignore_broken_pipes();
  CarriedFiles carried(embedded_payloads(), system_places());
  use_private_compose_cache(carried);
  PreparedStepImages pictures(step_pictures_directory());
  Tcl_Interp* interp = create_main_window(argv[0]);
  if (interp == nullptr) return 1;
  tk::Interp root(interp);
  if (!ensure_image_facility(root)) return 0;

  DemoPlatform platform(options->ports_file);
  SelfAnsweringDialogs self_answering(root);
  TkDialogs interactive(root);
  Dialogs& dialogs = options->autostart ? static_cast<Dialogs&>(self_answering) : interactive;
  KV510FlasherGUI app(root, platform.platform(), dialogs, carried, pictures);
  if (options->autostart) arm_autostart(app, self_answering);
  Tk_MainLoop();
  end_program(0);
}
