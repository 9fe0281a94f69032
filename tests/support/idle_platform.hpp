// A platform that finds no ports and runs nothing: the window tests never start an update.
#pragma once

#include "platform/platform.hpp"

namespace zarnu::test_support {

// Stands in for the hardware and system services a window needs, so it can be built with nothing
// behind it. platform() bundles this object's own members, one stub per service, and each stub
// gives the quiet answer: an empty list, no problem, success.
class IdlePlatform {
 public:
  Platform platform() {
    return Platform{ports_, reset_, access_, tool_, clock_, modem_manager_, lock_};
  }

 private:
  struct NoPorts : PortScanner {
    std::vector<PortInfo> list_ports() override { return {}; }
  } ports_;
  struct NoReset : ResetSignal {
    void touch(const std::string&, int, std::chrono::milliseconds) override {}
  } reset_;
  struct AnyAccess : PortAccess {
    std::optional<std::string> permission_problem(const std::string&) override {
      return std::nullopt;
    }
  } access_;
  // Reports exit code 0 at once and never calls the output callback.
  struct NoTool : ToolRunner {
    int run(const std::vector<std::string>&, const std::function<void(std::string_view)>&,
            const ToolLimits&) override {
      return 0;
    }
  } tool_;
  struct FreeLock : UpdateLock {
    bool try_lock() override { return true; }
    void unlock() override {}
    bool try_claim_port(const std::string&) override { return true; }
    void release_port() override {}
    std::vector<InheritedFile> held_for_tool() const override { return {}; }
  } lock_;
  // Time stands still here: now() is the same instant on every call and sleep() returns at once,
  // so a loop waiting on this clock for a deadline would not end.
  struct StillClock : Clock {
    time_point now() override { return {}; }
    void sleep(std::chrono::milliseconds) override {}
  } clock_;
  NoModemManager modem_manager_;
};

}  // namespace zarnu::test_support
