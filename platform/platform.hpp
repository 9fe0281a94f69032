// The update's view of the outside world: serial ports, the reset signal, child processes and
// time. The real implementations live beside this header (one file per operating system); tests
// hand in fakes.
#pragma once

#include <chrono>
#include <functional>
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
  // Opens device at baud with the given read timeout and closes it again, sending nothing.
  // Throws std::runtime_error with a German text when the open or the close fails.
  virtual void touch(const std::string& device, int baud,
                     std::chrono::milliseconds read_timeout) = 0;
};

class ToolRunner {
 public:
  virtual ~ToolRunner() = default;
  // Runs argv (argv[0] is the program's path) with standard output and standard error in one
  // pipe, hands every chunk to on_output as it is read and returns the exit status once the
  // output has ended; death by a signal gives the negative signal number. Throws
  // std::runtime_error when the program cannot be started or its output cannot be read.
  virtual int run(const std::vector<std::string>& argv,
                  const std::function<void(std::string_view chunk)>& on_output) = 0;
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
  ToolRunner& tool;
  Clock& clock;
};
