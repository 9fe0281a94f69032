// The flash tool: what it is asked before the watch is touched, and its run, whose output streams
// into the log and whose percentages go into the bar.
#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "platform/platform.hpp"
#include "update/flash_arguments.hpp"
#include "update/flash_files.hpp"
#include "update/update_reporter.hpp"

namespace zarnu {

// Asks the tool for its "--help" and tells its convention from it. Throws std::runtime_error when
// the tool cannot be run, ToolSilentError when it hangs, ToolTooSlowError when it is not done
// within time_limit. The tool inherits what files need.
BossacConvention probe_flash_tool(ToolRunner& tool, const FlashFilePaths& files,
                                  std::chrono::milliseconds silence_limit,
                                  std::chrono::milliseconds time_limit);

// Throws std::runtime_error with the German hint when the user may not open device: the tool
// would only say that it found no device.
void check_port_access(PortAccess& access, const std::string& device);

// How a line of the tool's output enters the log: made valid UTF-8, trimmed, and with the
// progress value of a drawing.
LogLine tool_log_line(std::string_view raw_line);

struct FlashToolRun {
  int status;
  // The tool said that no loader answered on the port.
  bool no_device_found;
  // A line of the tool carried a percentage: it had begun to change the flash.
  bool progress_reported = false;
};

// Runs the tool with argv, inheriting what files need, and returns how it ended; ToolSilentError
// when it falls silent for longer than silence_limit, ToolTooSlowError when it has not ended
// within time_limit.
FlashToolRun run_flash_tool(UpdateReporter& report, ToolRunner& tool,
                            const std::vector<std::string>& argv, const FlashFilePaths& files,
                            std::chrono::milliseconds silence_limit,
                            std::chrono::milliseconds time_limit);

}  // namespace zarnu
