/*
 * Polls the port list until the loader shows up, falling back to the watch's own port after a
 * while and giving up later still.
 */
#include "update/loader_search.hpp"

#include <chrono>

#include "update/port_match.hpp"

namespace zarnu {

namespace {

using std::chrono::milliseconds;

constexpr milliseconds kLoaderSearchTime{8000};
constexpr milliseconds kLoaderSearchPause{500};
// Windows installs the loader's driver the first time it sees it, which takes 10 to 30 s.
constexpr milliseconds kLateLoaderLimit{30000};

}  // namespace

std::optional<std::string> search_loader_port(UpdateReporter& report, PortScanner& scanner,
                                              Clock& clock, const std::string& arduino_port,
                                              const std::vector<PortInfo>& present_before,
                                              Clock::time_point reset_time) {
  report.set_status("Suche Update-Port...", 60);
  report.log("Suche Update-Port...");
  const Clock::time_point start_time = clock.now();
  PortsSinceReset since_reset(present_before);
  bool told_waiting = false;
  for (;;) {
    const std::vector<PortInfo> ports = scanner.list_ports();
    // Must come before new_loader_ports, which judges the list noted last.
    since_reset.note(ports);
    if (const std::vector<std::string> loaders = since_reset.new_loader_ports(); !loaders.empty()) {
      report.log("✅ Update-Port: " + loaders.front());
      return loaders.front();
    }
    // The two limits count from different moments. If the search starts 2 s after reset_time, the
    // fallback opens 10 s after the reset and the search ends at 30 s. Both are tested after a
    // scan, so a loader found in that scan still wins over either.
    if (clock.now() - start_time >= kLoaderSearchTime) {
      if (lists_watch_at(ports, arduino_port)) return arduino_port;
      if (clock.now() - reset_time >= kLateLoaderLimit) return std::nullopt;
      if (!told_waiting) {
        report.log("Warte auf den Update-Port (bis zu 30 Sekunden nach dem Reset)...");
        told_waiting = true;
      }
    }
    clock.sleep(kLoaderSearchPause);
  }
}

}  // namespace zarnu
