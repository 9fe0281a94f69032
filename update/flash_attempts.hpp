// The flash tool on the loader's port, tried again while the loader is listed but not yet
// answering.
#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "platform/platform.hpp"
#include "update/flash_tool.hpp"
#include "update/update_reporter.hpp"

namespace zarnu {

// At most this many runs of the tool on one port.
inline constexpr int kFlashAttempts = 3;

// Whether a run ended because no loader answered, before anything was erased or written: only
// such a run may be repeated.
bool loader_not_ready(const FlashToolRun& run);

// Runs the tool with argv on port (inheriting what files need), and again after 1 s while
// loader_not_ready, up to kFlashAttempts runs in all, each with the limits of run_flash_tool;
// returns how the last one ended. Each run's output goes into the log as it comes. Throws what
// check_port_access and run_flash_tool throw.
FlashToolRun run_flash_attempts(UpdateReporter& report, const Platform& platform,
                                const std::vector<std::string>& argv, const std::string& port,
                                const FlashFilePaths& files,
                                std::chrono::milliseconds silence_limit,
                                std::chrono::milliseconds time_limit);

}  // namespace zarnu
