// The updater's entry: create Tk, check the image facility, build the application, run the loop.
// The payloads and the step pictures are prepared meanwhile, from the first line on.
#include <tk.h>

#include "app/app.hpp"
#include "app/startup.hpp"
#include "platform/system_platform.hpp"

int main(int /*argc*/, char** argv) {
  return zarnu::run_updater(argv[0], [](zarnu::tk::Interp& root, zarnu::CarriedFiles& carried,
                                        zarnu::PreparedStepImages& pictures) {
    zarnu::SystemPlatform system;
    zarnu::TkDialogs dialogs(root);
    zarnu::KV510FlasherGUI app(root, system.platform(), dialogs, carried, pictures);
    Tk_MainLoop();
  });
}
