#include "update/loader_hint.hpp"

namespace zarnu {

// bossac says so when the loader's port cannot be opened or stays silent at the first exchange.
bool says_no_device_found(std::string_view tool_line) {
  return tool_line.find("No device found") != std::string_view::npos;
}

std::optional<std::string> modem_manager_hint(ModemManagerCheck& check) {
  if (!check.modem_manager_running() || check.port_rule_installed()) return std::nullopt;
  return std::string(
             "Hinweis: Der ModemManager läuft und hat den Update-Port vermutlich gestört. "
             "Installieren Sie das Paket zarnu-updater (es bringt die udev-Regel ") +
         kPortRuleName +
         " mit) oder beenden Sie den ModemManager (sudo systemctl stop ModemManager) und starten "
         "Sie das Update erneut.";
}

}  // namespace zarnu
