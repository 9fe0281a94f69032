// The update's view of the outside world: serial ports, the reset signal, the right to open a
// port, child processes, time and ModemManager. The real implementations live beside this header;
// tests hand in fakes.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

struct PortInfo {
  std::string device;
  std::string description;
};

class PortScanner {
 public:
  virtual ~PortScanner() = default;
  // Every serial port, in the system's order. Throws std::runtime_error when enumeration fails.
  virtual std::vector<PortInfo> list_ports() = 0;
};

class ResetSignal {
 public:
  virtual ~ResetSignal() = default;
  // Opens device at baud with the given read timeout and closes it again with DTR falling,
  // sending nothing.
  // Throws std::runtime_error with a German text when the open or the close fails.
  virtual void touch(const std::string& device, int baud,
                     std::chrono::milliseconds read_timeout) = 0;
};

class PortAccess {
 public:
  virtual ~PortAccess() = default;
  // A German text that says how the user gets the right to open device, when the current user
  // may not open it for reading and writing; else none. Other failures (a missing device and the
  // like) are left to whoever opens it.
  virtual std::optional<std::string> permission_problem(const std::string& device) = 0;
};

// ModemManager probes every new serial port with AT commands for seconds, which breaks the
// loader's first exchange; our udev rule, installed under this name by the Linux package, tells
// it to leave the watch's ports alone.
inline constexpr char kPortRuleName[] = "70-zarnu-updater.rules";

class ModemManagerCheck {
 public:
  virtual ~ModemManagerCheck() = default;
  virtual bool modem_manager_running() = 0;
  virtual bool port_rule_installed() = 0;
};

// Limits of one run of a tool.
struct ToolLimits {
  // Without a byte of output for this long, the tool and everything it started are stopped and
  // ToolSilentError is thrown.
  std::chrono::milliseconds silence_limit;
  // After this many bytes of output the tool (and all it started) is stopped and the run returns
  // its status; what came after is never read.
  std::size_t output_limit = std::numeric_limits<std::size_t>::max();
};

// The tool printed nothing for longer than its silence limit and was stopped.
class ToolSilentError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class ToolRunner {
 public:
  virtual ~ToolRunner() = default;
  // Runs argv (argv[0] is the program's path) with standard output and standard error in one
  // pipe, hands every chunk to on_output as it is read and returns the exit status once the
  // output has ended; death by a signal gives the negative signal number. Throws
  // std::runtime_error when the program cannot be started or its output cannot be read, and
  // ToolSilentError when it outlives limits.silence_limit without output.
  virtual int run(const std::vector<std::string>& argv,
                  const std::function<void(std::string_view chunk)>& on_output,
                  const ToolLimits& limits) = 0;
};

class Clock {
 public:
  using time_point = std::chrono::steady_clock::time_point;
  virtual ~Clock() = default;
  virtual time_point now() = 0;
  virtual void sleep(std::chrono::milliseconds duration) = 0;
};

struct Platform {
  PortScanner& ports;
  ResetSignal& reset;
  PortAccess& access;
  ToolRunner& tool;
  Clock& clock;
  ModemManagerCheck& modem_manager;
};
