// The flash tool on the loader's port, tried again while the loader is listed but not yet
// answering, and never once it has begun to change the flash.
#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "platform/platform.hpp"
#include "update/flash_tool.hpp"
#include "update/update_reporter.hpp"

namespace zarnu {

// At most this many runs of the tool on one port.
inline constexpr int kFlashAttempts = 5;

// Whether a run ended with a failure of its own before it began to erase or write: whatever the
// tool said (no device found, or a loader that heard only part of the exchange), the watch still
// holds what it held, and the run may be repeated.
bool failed_before_flash(const FlashToolRun& run);

// Runs the tool with argv on port (inheriting what files need), and again after 1 s while
// failed_before_flash, up to kFlashAttempts runs in all, each with the limits of run_flash_tool;
// returns how the last one ended. Each run's output goes into the log as it comes. Throws what
// check_port_access and run_flash_tool throw.
FlashToolRun run_flash_attempts(UpdateReporter& report, const Platform& platform,
                                const std::vector<std::string>& argv, const std::string& port,
                                const ToolFiles& files, std::chrono::milliseconds silence_limit,
                                std::chrono::milliseconds time_limit);

}  // namespace zarnu
