// What main hands the window besides the platform, made as main makes them: the carried files of
// the executable's payloads in the system's places, and the step pictures beside the program.
#pragma once

#include "payload/carried_files.hpp"
#include "ui/step_images.hpp"

namespace zarnu::test_support {

struct StartupParts {
  CarriedFiles carried{embedded_payloads(), system_places()};
  PreparedStepImages pictures{step_pictures_directory()};
};

}  // namespace zarnu::test_support
