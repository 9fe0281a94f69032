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
  return zarnu::run_updater(argv[0], [&](zarnu::tk::Interp& root, zarnu::CarriedFiles& carried,
                                         zarnu::PreparedStepImages& pictures) {
    zarnu::DemoPlatform platform(options->ports_file);
    zarnu::SelfAnsweringDialogs self_answering(root);
    zarnu::TkDialogs interactive(root);
    zarnu::Dialogs& dialogs =
        options->autostart ? static_cast<zarnu::Dialogs&>(self_answering) : interactive;
    zarnu::KV510FlasherGUI app(root, platform.platform(), dialogs, carried, pictures);
    if (options->autostart) zarnu::arm_autostart(app, self_answering);
    Tk_MainLoop();
  });
}
