// The updater's entry: create Tk, check the image facility, build the application, run the loop.
// The payloads and the step pictures are prepared meanwhile, from the first line on.
#include <tk.h>

#include "app/app.hpp"
#include "app/startup.hpp"
#include "platform/system_platform.hpp"

int main(int /*argc*/, char** argv) {
  zarnu::ignore_broken_pipes();
  // From the first line on, on threads of their own, while Tk starts.
  zarnu::CarriedFiles carried(zarnu::embedded_payloads(), zarnu::system_places());
  zarnu::use_private_compose_cache(carried);
  zarnu::PreparedStepImages pictures(zarnu::step_pictures_directory());
  Tcl_Interp* interp = zarnu::create_main_window(argv[0]);
  if (interp == nullptr) return 1;
  zarnu::tk::Interp root(interp);
  if (!zarnu::ensure_image_facility(root)) return 0;
  zarnu::SystemPlatform system;
  zarnu::TkDialogs dialogs(root);
  zarnu::KV510FlasherGUI app(root, system.platform(), dialogs, carried, pictures);
  Tk_MainLoop();
  zarnu::end_program(0);
}
