// The Linux check for ModemManager, with the places it reads (tests hand in their own).
#pragma once

#include <filesystem>
#include <vector>

#include "platform/modem_manager_check.hpp"

namespace zarnu {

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

}  // namespace zarnu
