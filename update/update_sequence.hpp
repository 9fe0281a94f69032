// The whole update behind the start button, without a window: find the watch, restart it into its
// loader, find the loader's port, flash, report.
#pragma once

#include <string>

#include "platform/platform.hpp"
#include "update/update_reporter.hpp"

struct UpdateInputs {
  std::string firmware_file;
  std::string bossac;
  std::string version_name;
};

// Runs the update to its end on the calling thread. Every failure is reported through
// report.show_error; the button is given back last.
void run_update_sequence(UpdateReporter& report, const Platform& platform,
                         const UpdateInputs& inputs);
