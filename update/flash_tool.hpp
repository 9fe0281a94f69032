// The flash tool's run: its output streams into the log and its percentages into the bar.
#pragma once

#include <string>

#include "platform/platform.hpp"
#include "update/update_reporter.hpp"

// Runs bossac on bootloader_port with bin_file and returns its exit status. Throws
// std::runtime_error with the German hint when the user may not open the port.
int run_flash_tool(UpdateReporter& report, const Platform& platform, const std::string& bossac,
                   const std::string& bin_file, const std::string& bootloader_port);
