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

// The tool did not answer its "--help" as bossac does, so the watch is left as it is; what() is
// the text to show, with the tool's own words.
class ToolProbeError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Asks the tool for its "--help" and tells its convention from it. Throws ToolProbeError when it
// ends with another status than bossac's help does, names neither convention, hangs or is not
// done within time_limit; std::runtime_error when it cannot be started. The tool inherits what
// files need.
BossacConvention probe_flash_tool(ToolRunner& tool, const ToolFiles& files,
                                  std::chrono::milliseconds silence_limit,
                                  std::chrono::milliseconds time_limit);

// Throws std::runtime_error with the German hint when the user may not open device: the tool
// would only say that it found no device.
void check_port_access(PortAccess& access, const std::string& device);

// How a line of the tool's output enters the log: made valid UTF-8, trimmed, and with the
// progress value of a drawing.
LogLine tool_log_line(std::string_view raw_line);

// Whether a line of the tool's output says that it begins to erase or write the flash.
bool says_flash_begun(std::string_view tool_line);

struct FlashToolRun {
  int status;
  // The tool said that no loader answered on the port.
  bool no_device_found;
  // The tool said that it began to erase or write the flash: from then on the watch holds no
  // whole firmware until a run ends well.
  bool flash_begun = false;
};

// Runs the tool with argv, inheriting what files need, and returns how it ended; ToolSilentError
// when it falls silent for longer than silence_limit, ToolTooSlowError when it has not ended
// within time_limit.
FlashToolRun run_flash_tool(UpdateReporter& report, ToolRunner& tool,
                            const std::vector<std::string>& argv, const ToolFiles& files,
                            std::chrono::milliseconds silence_limit,
                            std::chrono::milliseconds time_limit);

}  // namespace zarnu
