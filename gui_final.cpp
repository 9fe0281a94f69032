// The updater's entry: create Tk, check the image facility, build the application, run the loop.
// The payloads and the step pictures are prepared meanwhile, from the first line on.
#include <tk.h>

#include "app/app.hpp"
#include "app/startup.hpp"
#include "platform/system_platform.hpp"

int main(int /*argc*/, char** argv) {
  ignore_broken_pipes();
  // From the first line on, on threads of their own, while Tk starts.
  CarriedFiles carried(embedded_payloads(), system_places());
  use_private_compose_cache(carried);
  PreparedStepImages pictures(step_pictures_directory());
  Tcl_Interp* interp = create_main_window(argv[0]);
  if (interp == nullptr) return 1;
  tk::Interp root(interp);
  if (!ensure_image_facility(root)) return 0;
  SystemPlatform system;
  TkDialogs dialogs(root);
  KV510FlasherGUI app(root, system.platform(), dialogs, carried, pictures);
  Tk_MainLoop();
  end_program(0);
}
