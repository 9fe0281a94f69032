// The whole update behind the start button, without a window: find the watch, restart it into its
// loader, find the loader's port, flash, report.
#pragma once

#include <chrono>
#include <optional>
#include <string>

#include "platform/platform.hpp"
#include "update/flash_files.hpp"
#include "update/update_reporter.hpp"

namespace zarnu {

// How long the flash tool may take, once for every update.
struct ToolTimeLimits {
  // How long the tool may print nothing before it is stopped. bossac with -d prints a line per
  // page: no healthy run is silent for anywhere near this long.
  std::chrono::milliseconds silence{30000};
  // How long the "--help" may take in all. A healthy bossac prints its help at once; the rest is
  // for a loaded machine, a virus scanner that checks the freshly written tool, or Wine, whose
  // first start of a program can take seconds.
  std::chrono::milliseconds probe{20000};
  // How long the flash may take in all. The slowest healthy flash measured (the largest image
  // that fits, -v, a chip that holds every reply back 10 ms) took 125 s; this is almost five
  // times as much.
  std::chrono::milliseconds flash{600000};
};

struct UpdateInputs {
  FlashFiles& files;
  std::string version_name;
  ToolTimeLimits limits{};
  // As start-up found them: what files uses for a file the program does not carry.
  std::optional<std::string> firmware_file{};
  std::optional<std::string> bossac_path{};
};

// Runs the update to its end on the calling thread. Every failure is reported through
// report.show_error; the button is given back last.
void run_update_sequence(UpdateReporter& report, const Platform& platform,
                         const UpdateInputs& inputs);

}  // namespace zarnu
