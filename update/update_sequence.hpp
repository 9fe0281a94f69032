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

// bossac with -d prints a line per page: no healthy run is silent for anywhere near this long.
inline constexpr std::chrono::milliseconds kToolSilenceLimit{30000};
// A healthy bossac prints its help at once; the rest is for a loaded machine, a virus scanner that
// checks the freshly written tool, or Wine, whose first start of a program can take seconds.
inline constexpr std::chrono::milliseconds kProbeTimeLimit{20000};
// The slowest healthy flash measured (the largest image that fits, -v, a chip that holds every
// reply back 10 ms) took 125 s; this is almost five times as much.
inline constexpr std::chrono::milliseconds kFlashTimeLimit{600000};

struct UpdateInputs {
  FlashFiles& files;
  std::string version_name;
  // How long the tool may print nothing before it is stopped.
  std::chrono::milliseconds silence_limit = kToolSilenceLimit;
  // How long the "--help" and the flash may take in all before the tool is stopped.
  std::chrono::milliseconds probe_time_limit = kProbeTimeLimit;
  std::chrono::milliseconds flash_time_limit = kFlashTimeLimit;
  // As start-up found them: what files uses for a file the program does not carry.
  std::optional<std::string> firmware_file{};
  std::optional<std::string> bossac_path{};
};

// Runs the update to its end on the calling thread. Every failure is reported through
// report.show_error; the button is given back last.
void run_update_sequence(UpdateReporter& report, const Platform& platform,
                         const UpdateInputs& inputs);

}  // namespace zarnu
