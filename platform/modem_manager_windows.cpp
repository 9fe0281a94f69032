#include "platform/system_platform.hpp"

namespace zarnu {

// ModemManager is a Linux service: on Windows nothing probes the watch's ports.
bool SystemModemManagerCheck::modem_manager_running() { return false; }

bool SystemModemManagerCheck::port_rule_installed() { return false; }

}  // namespace zarnu
