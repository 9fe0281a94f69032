// Whether ModemManager may be probing the watch's ports, for a hint when the loader did not answer.
#pragma once

namespace zarnu {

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

// Where ModemManager never sees the ports: on systems without it, and for the simulated watch's
// pseudo-terminals.
class NoModemManager : public ModemManagerCheck {
 public:
  bool modem_manager_running() override { return false; }
  bool port_rule_installed() override { return false; }
};

}  // namespace zarnu
