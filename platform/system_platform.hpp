// The real platform: the system's serial ports, termios, access(), posix_spawn, the steady clock
// and the process table for ModemManager.
#pragma once

#include "platform/modem_manager.hpp"
#include "platform/platform.hpp"
#include "platform/serial_ports.hpp"
#include "platform/system_clock.hpp"
#include "platform/tool_runner.hpp"

class SystemPlatform {
 public:
  Platform platform() { return Platform{ports_, reset_, access_, tool_, clock_, modem_manager_}; }

 private:
  SystemPortScanner ports_;
  TermiosResetSignal reset_;
  PosixPortAccess access_;
  SpawnToolRunner tool_;
  SystemClock clock_;
  LinuxModemManagerCheck modem_manager_;
};
