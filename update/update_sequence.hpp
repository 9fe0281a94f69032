// The whole update behind the start button, without a window: find the watch, restart it into its
// loader, find the loader's port, flash, report.
#pragma once

#include <chrono>
#include <string>

#include "platform/platform.hpp"
#include "update/flash_files.hpp"
#include "update/update_reporter.hpp"

// bossac with -d prints a line per page: no healthy run is silent for anywhere near this long.
inline constexpr std::chrono::milliseconds kToolSilenceLimit{30000};

struct UpdateInputs {
  FlashFiles& files;
  std::string version_name;
  // How long the tool may print nothing before it is stopped.
  std::chrono::milliseconds silence_limit = kToolSilenceLimit;
};

// Runs the update to its end on the calling thread. Every failure is reported through
// report.show_error; the button is given back last.
void run_update_sequence(UpdateReporter& report, const Platform& platform,
                         const UpdateInputs& inputs);
