// A hint for the log when the loader did not answer the flash tool and ModemManager, which
// probes new serial ports, may have been talking to it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/platform.hpp"

namespace zarnu {

// Whether a line of the flash tool's output says that no loader answered on the port.
bool says_no_device_found(std::string_view tool_line);

// The German hint line when ModemManager runs and the rule that keeps it away is not installed;
// else none.
std::optional<std::string> modem_manager_hint(ModemManagerCheck& check);

}  // namespace zarnu
