// Fakes behind the platform seams, scripted by the tests of the update. In the window tests they
// are used from the update worker; the test reads them only after the worker has handed its last
// request to the GUI thread, which orders the accesses.
#pragma once

#include <algorithm>
#include <chrono>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/platform.hpp"
#include "update/flash_files.hpp"

namespace zarnu::test_support {

// Virtual time: sleep moves the clock on at once.
class FakeClock : public Clock {
 public:
  time_point now() override { return now_; }
  void sleep(std::chrono::milliseconds duration) override {
    sleeps.push_back(duration);
    now_ += duration;
  }
  std::chrono::milliseconds elapsed() const {
    return std::chrono::duration_cast<std::chrono::milliseconds>(now_ - time_point{});
  }

  std::vector<std::chrono::milliseconds> sleeps;

 private:
  time_point now_{};
};

class FakePortScanner : public PortScanner {
 public:
  std::vector<PortInfo> list_ports() override {
    ++calls;
    if (fail_at_call == calls) throw std::runtime_error(failure);
    if (script.empty()) return {};
    return script[std::min(calls, script.size()) - 1];
  }

  // One list per enumeration; the last one repeats.
  std::vector<std::vector<PortInfo>> script;
  std::size_t calls = 0;
  std::optional<std::size_t> fail_at_call;
  std::string failure;
};

class FakeResetSignal : public ResetSignal {
 public:
  struct Touch {
    std::string device;
    int baud;
    std::chrono::milliseconds read_timeout;
    bool operator==(const Touch&) const = default;
  };

  void touch(const std::string& device, int baud, std::chrono::milliseconds read_timeout) override {
    touches.push_back({device, baud, read_timeout});
    if (std::find(claimed.begin(), claimed.end(), device) != claimed.end()) {
      throw PortClaimedError(device + " wird von einem anderen Update benutzt");
    }
    if (on_touch) on_touch();
    if (failure) throw std::runtime_error(*failure);
  }

  std::vector<Touch> touches;
  // Ports another update has claimed.
  std::vector<std::string> claimed;
  std::optional<std::string> failure;
  std::function<void()> on_touch;
};

// Denies the devices named in denied with the given text.
class FakePortAccess : public PortAccess {
 public:
  std::optional<std::string> permission_problem(const std::string& device) override {
    checked.push_back(device);
    if (std::find(denied.begin(), denied.end(), device) == denied.end()) return std::nullopt;
    return problem;
  }

  std::vector<std::string> denied;
  std::string problem;
  std::vector<std::string> checked;
};

// Answers "--help" with help_text, and every other run with the scripted chunks and status, or,
// for the first flash runs, with their own outcomes; after_chunk runs once each chunk has been
// handed on.
class FakeToolRunner : public ToolRunner {
 public:
  struct Outcome {
    std::vector<std::string> chunks;
    int status;
  };

  explicit FakeToolRunner(FakeClock& clock) : clock_(clock) {}

  int run(const std::vector<std::string>& argv,
          const std::function<void(std::string_view chunk)>& on_output,
          const ToolLimits& run_limits) override {
    runs.push_back(argv);
    limits.push_back(run_limits);
    started_at.push_back(clock_.elapsed());
    if (failure) throw std::runtime_error(*failure);
    if (silent_at_run == runs.size() - 1) throw ToolSilentError("silent");
    if (too_slow_at_run == runs.size() - 1) throw ToolTooSlowError("too slow");
    if (argv.size() == 2 && argv[1] == "--help") {
      on_output(help_text);
      return help_status;
    }
    const std::size_t flash_run = flash_runs_++;
    const Outcome outcome =
        flash_run < outcomes.size() ? outcomes[flash_run] : Outcome{chunks, status};
    for (const std::string& chunk : outcome.chunks) {
      on_output(chunk);
      if (after_chunk) after_chunk();
    }
    return outcome.status;
  }

  std::string help_text =
      "  -U, --usb-port[=BOOL] force serial port detection to USB if BOOL is 1 [default]\n";
  int help_status = 1;
  std::vector<std::string> chunks;
  int status = 0;
  // How the first flash runs end, in order; the later ones print chunks and end with status.
  std::vector<Outcome> outcomes;
  std::optional<std::string> failure;
  // The run (0: the "--help", 1: the flash) that falls silent past its limit.
  std::optional<std::size_t> silent_at_run;
  // The run that goes on past its time limit.
  std::optional<std::size_t> too_slow_at_run;
  std::function<void()> after_chunk;
  std::vector<std::vector<std::string>> runs;
  std::vector<ToolLimits> limits;
  std::vector<std::chrono::milliseconds> started_at;

 private:
  FakeClock& clock_;
  std::size_t flash_runs_ = 0;
};

class FakeModemManagerCheck : public ModemManagerCheck {
 public:
  bool modem_manager_running() override { return running; }
  bool port_rule_installed() override { return rule_installed; }

  bool running = false;
  bool rule_installed = false;
};

// Free unless held_elsewhere is set, the ports unless named in claimed_elsewhere; counts what was
// asked. Hands the tool what for_tool holds while the lock is held.
class FakeUpdateLock : public UpdateLock {
 public:
  bool try_lock() override {
    ++attempts;
    if (failure) throw std::runtime_error(*failure);
    if (held_elsewhere) return false;
    locked = true;
    return true;
  }
  void unlock() override {
    locked = false;
    claimed.clear();
  }
  bool try_claim_port(const std::string& device) override {
    if (std::find(claimed_elsewhere.begin(), claimed_elsewhere.end(), device) !=
        claimed_elsewhere.end()) {
      return false;
    }
    claimed.push_back(device);
    return true;
  }
  void release_port() override { claimed.clear(); }
  std::vector<InheritedFile> held_for_tool() const override {
    return locked ? for_tool : std::vector<InheritedFile>{};
  }

  std::vector<InheritedFile> for_tool;
  bool held_elsewhere = false;
  std::optional<std::string> failure;
  std::vector<std::string> claimed_elsewhere;
  bool locked = false;
  std::vector<std::string> claimed;
  int attempts = 0;
};

// Hands out fixed paths, or fails with the text of failure.
class FakeFlashFiles : public FlashFiles {
 public:
  ToolFiles prepare(const std::optional<std::string>& /*firmware_file*/,
                    const std::optional<std::string>& /*bossac_path*/) override {
    ++calls;
    if (failure) throw FlashFileMissing(*failure);
    return paths;
  }

  ToolFiles paths{"/tmp/fw/firmware.bin", "/tmp/fw/bossac.exe", {}};
  std::optional<std::string> failure;
  int calls = 0;
};

// One set of fakes, fresh for each case; files goes into the update's inputs.
struct FakePlatform {
  FakePortScanner ports;
  FakeResetSignal reset;
  FakePortAccess access;
  FakeClock clock;
  FakeToolRunner tool{clock};
  FakeModemManagerCheck modem_manager;
  FakeUpdateLock lock;
  FakeFlashFiles files;

  Platform platform() { return Platform{ports, reset, access, tool, clock, modem_manager, lock}; }
};

}  // namespace zarnu::test_support
