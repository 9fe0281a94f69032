#include "platform/modem_manager_linux.hpp"

#include <cstdint>
#include <fstream>
#include <string>
#include <system_error>

#include "platform/system_platform.hpp"

namespace zarnu {

namespace fs = std::filesystem;

namespace {

// udev's rules directories, in the order in which a file of one name hides the same name later.
std::vector<fs::path> udev_rule_dirs() {
  return {"/etc/udev/rules.d", "/run/udev/rules.d", "/usr/local/lib/udev/rules.d",
          "/usr/lib/udev/rules.d", "/lib/udev/rules.d"};
}

bool is_process_dir(const fs::directory_entry& entry) {
  const std::string name = entry.path().filename().string();
  return !name.empty() && name.find_first_not_of("0123456789") == std::string::npos;
}

}  // namespace

LinuxModemManagerCheck::LinuxModemManagerCheck()
    : LinuxModemManagerCheck("/proc", udev_rule_dirs()) {}

LinuxModemManagerCheck::LinuxModemManagerCheck(fs::path proc, std::vector<fs::path> rule_dirs)
    : proc_(std::move(proc)), rule_dirs_(std::move(rule_dirs)) {}

bool LinuxModemManagerCheck::modem_manager_running() {
  std::error_code error;
  for (fs::directory_iterator entry(proc_, error), end; !error && entry != end;
       entry.increment(error)) {
    if (!is_process_dir(*entry)) continue;
    // A process that ended meanwhile reads as empty.
    std::ifstream comm(entry->path() / "comm");
    std::string name;
    if (std::getline(comm, name) && name == "ModemManager") return true;
  }
  return false;
}

// The first directory holding the name decides, as for udev: there a link to /dev/null (or any
// other non-file) switches the rule off.
bool LinuxModemManagerCheck::port_rule_installed() {
  for (const fs::path& dir : rule_dirs_) {
    std::error_code error;
    const fs::path rule = dir / kPortRuleName;
    if (!fs::exists(fs::symlink_status(rule, error))) continue;
    if (!fs::is_regular_file(rule, error)) return false;
    const std::uintmax_t size = fs::file_size(rule, error);
    return !error && size > 0;
  }
  return false;
}

bool SystemModemManagerCheck::modem_manager_running() {
  return LinuxModemManagerCheck().modem_manager_running();
}

bool SystemModemManagerCheck::port_rule_installed() {
  return LinuxModemManagerCheck().port_rule_installed();
}

}  // namespace zarnu
