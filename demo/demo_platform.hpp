// The demo's platform: the simulated watch's ports from its file, and everything else real (reset
// signal, port access, tool runner, update lock, clock). The demo, the end-to-end tests and the
// flash benchmark share it.
#pragma once

#include <chrono>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "demo/ports_file_scanner.hpp"
#include "platform/system_platform.hpp"

namespace zarnu {

// The real runner, remembering each run: its arguments, when it started and how long it took.
class RecordingToolRunner : public ToolRunner {
 public:
  struct Run {
    std::vector<std::string> argv;
    std::chrono::steady_clock::time_point start;
    std::chrono::steady_clock::duration duration{};
  };

  int run(const std::vector<std::string>& argv,
          const std::function<void(std::string_view chunk)>& on_output,
          const ToolLimits& limits) override;
  // The runs so far; a run still going has no duration yet.
  std::vector<Run> runs() const;

 private:
  SystemToolRunner real_;
  mutable std::mutex mutex_;
  std::vector<Run> runs_;
};

class DemoPlatform {
 public:
  // The update lock is taken on lock_place: tests that run side by side each give their own.
  explicit DemoPlatform(std::filesystem::path ports_file,
                        std::function<std::filesystem::path()> lock_place = update_lock_place)
      : ports_(std::move(ports_file)), lock_(std::move(lock_place)) {}
  Platform platform() {
    return Platform{ports_, reset_, access_, tool, clock_, modem_manager_, lock_};
  }

  RecordingToolRunner tool;

 private:
  PortsFileScanner ports_;
  SystemResetSignal reset_;
  SystemPortAccess access_;
  SystemUpdateLock lock_;
  SystemClock clock_;
  NoModemManager modem_manager_;
};

}  // namespace zarnu
