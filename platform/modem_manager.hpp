// The Linux check for ModemManager, with the places it reads; and none, for ports it never sees.
#pragma once

#include <filesystem>
#include <vector>

#include "platform/modem_manager_check.hpp"

// Reads the running processes from proc and looks for the rule in udev's rules directories.
class LinuxModemManagerCheck : public ModemManagerCheck {
 public:
  LinuxModemManagerCheck();
  // For tests: another process table and other rules directories, the first one winning.
  LinuxModemManagerCheck(std::filesystem::path proc, std::vector<std::filesystem::path> rule_dirs);

  bool modem_manager_running() override;
  bool port_rule_installed() override;

 private:
  std::filesystem::path proc_;
  std::vector<std::filesystem::path> rule_dirs_;
};

// Where ModemManager never sees the ports: on systems without it, and for the simulated watch's
// pseudo-terminals.
class NoModemManager : public ModemManagerCheck {
 public:
  bool modem_manager_running() override { return false; }
  bool port_rule_installed() override { return false; }
};
