// The flash tool's run: its output streams into the log and its percentages into the bar.
#pragma once

#include <string>

#include "platform/platform.hpp"
#include "update/update_reporter.hpp"

// How a line of the tool's output enters the log: made valid UTF-8, trimmed, and with the
// progress value of a drawing.
LogLine tool_log_line(std::string_view raw_line);

struct FlashToolRun {
  int status;
  // The tool said that no loader answered on the port.
  bool no_device_found;
};

// Runs bossac on bootloader_port with bin_file and returns how it ended. Throws
// std::runtime_error with the German hint when the user may not open the port.
FlashToolRun run_flash_tool(UpdateReporter& report, const Platform& platform,
                            const std::string& bossac, const std::string& bin_file,
                            const std::string& bootloader_port);
