#include <libserialport.h>

#include <memory>
#include <stdexcept>

#include "platform/errno_text.hpp"
#include "platform/port_texts_linux.hpp"
#include "platform/system_platform.hpp"

namespace zarnu {

namespace {

// A failure of the system is told by its errno, which is what libserialport's last error code is
// on POSIX systems.
std::string serialport_error_text(sp_return code) {
  if (code != SP_ERR_FAIL) return "libserialport-Fehler " + std::to_string(code);
  return german_errno_text(sp_last_error_code());
}

}  // namespace

std::vector<PortInfo> SystemPortScanner::list_ports() {
  sp_port** list = nullptr;
  const sp_return result = sp_list_ports(&list);
  if (result != SP_OK) {
    throw std::runtime_error("Serielle Ports lassen sich nicht auflisten: " +
                             serialport_error_text(result));
  }
  const std::unique_ptr<sp_port*, decltype(&sp_free_port_list)> owner(list, sp_free_port_list);
  std::vector<PortInfo> ports;
  for (sp_port** port = list; *port != nullptr; ++port) {
    ports.push_back(
        {sp_get_port_name(*port),
         choose_port_description(sp_get_port_transport(*port) == SP_TRANSPORT_USB,
                                 sp_get_port_usb_product(*port), sp_get_port_description(*port))});
  }
  return ports;
}

}  // namespace zarnu
