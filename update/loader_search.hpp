// Where the watch's loader shows up after the reset signal: a new port named like a loader, or the
// watch's own port when the watch did not restart.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/platform.hpp"
#include "update/update_reporter.hpp"

namespace zarnu {

// Looks every 0.5 s for a port named like a loader that is new since the reset (PortsSinceReset),
// and takes the first at once. Past 8 s from the start of the search it settles for
// the watch's own port while that is still listed as the watch; once the watch's port has gone
// or names another device it goes on looking, for a driver that is slow to install, until 30 s
// after reset_time. None when no port to flash came.
std::optional<std::string> search_loader_port(UpdateReporter& report, PortScanner& scanner,
                                              Clock& clock, const std::string& arduino_port,
                                              const std::vector<PortInfo>& present_before,
                                              Clock::time_point reset_time);

}  // namespace zarnu
