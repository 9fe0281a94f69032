// The update's view of the outside world: serial ports, the reset signal, the right to open a
// port, child processes, time, ModemManager and the lock against a second update, one header per
// service. The real implementations
// are named in system_platform.hpp alone, with one back-end file per operating system; tests hand
// in fakes.
#pragma once

#include <chrono>

#include "platform/modem_manager_check.hpp"
#include "platform/port_access.hpp"
#include "platform/ports.hpp"
#include "platform/reset_signal.hpp"
#include "platform/tool_runner.hpp"
#include "platform/update_lock.hpp"

namespace zarnu {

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
  UpdateLock& lock;
};

}  // namespace zarnu
