// The real platform: the system's serial ports, the reset signal, the right to open a port, child
// processes, the steady clock, the check for ModemManager and the update lock. The only header that
// names the real implementations; each is defined in the back-end file of the operating system the
// build is for.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <thread>

#include "platform/platform.hpp"

namespace zarnu {

class SystemPortScanner : public PortScanner {
 public:
  std::vector<PortInfo> list_ports() override;
};

class SystemResetSignal : public ResetSignal {
 public:
  void touch(const std::string& device, int baud, std::chrono::milliseconds read_timeout) override;
};

class SystemPortAccess : public PortAccess {
 public:
  std::optional<std::string> permission_problem(const std::string& device) override;
};

class SystemToolRunner : public ToolRunner {
 public:
  int run(const std::vector<std::string>& argv,
          const std::function<void(std::string_view chunk)>& on_output,
          const ToolLimits& limits) override;
};

class SystemModemManagerCheck : public ModemManagerCheck {
 public:
  bool modem_manager_running() override;
  bool port_rule_installed() override;
};

// Called once at the program's start, before any tool runs. A flash must go on when the window
// that shows the tool's output is closed: the tool's writes to the orphaned pipe must fail instead
// of ending it (POSIX: SIGPIPE ignored, which the tool inherits).
void ignore_broken_pipes();

// What the update lock is taken on: on Linux a directory, on Windows the name of a mutex.
#ifdef _WIN32
using UpdateLockPlace = std::wstring;
#else
using UpdateLockPlace = std::filesystem::path;
#endif

// On Linux the directory "zarnu-updater" in XDG_RUNTIME_DIR where that is the user's own, else
// in /run/user/<uid> where that is, else ".zarnu-updater" in the home directory of the user
// database, else the private directory of the files; on Windows a mutex in the session's
// namespace. Never derived from the temp directory, so every instance of the user finds the same.
UpdateLockPlace update_lock_place();

// The lock against a second update on what place() names at each try_lock, held while its
// descriptor or handle stays open: a program that dies releases it. before_lock runs between
// the opening of the place and the lock, where tests replace the place.
class SystemUpdateLock : public UpdateLock {
 public:
  explicit SystemUpdateLock(
      std::function<UpdateLockPlace()> place = update_lock_place,
      std::function<void()> before_lock = [] {});
  ~SystemUpdateLock() override;
  bool try_lock() override;
  void unlock() override;
  bool try_claim_port(const std::string& device) override;
  void release_port() override;
  std::vector<InheritedFile> held_for_tool() const override;

 private:
  struct Held;
  std::function<UpdateLockPlace()> place_;
  std::function<void()> before_lock_;
  std::unique_ptr<Held> held_;
};

class SystemClock : public Clock {
 public:
  time_point now() override { return std::chrono::steady_clock::now(); }
  void sleep(std::chrono::milliseconds duration) override { std::this_thread::sleep_for(duration); }
};

class SystemPlatform {
 public:
  Platform platform() {
    return Platform{ports_, reset_, access_, tool_, clock_, modem_manager_, lock_};
  }

 private:
  SystemPortScanner ports_;
  SystemResetSignal reset_;
  SystemPortAccess access_;
  SystemToolRunner tool_;
  SystemClock clock_;
  SystemModemManagerCheck modem_manager_;
  SystemUpdateLock lock_;
};

}  // namespace zarnu
