/*
 * Chooses and words the port texts; a failed open gets the permission advice appended only when
 * rights were the cause.
 */
#include "platform/port_texts_linux.hpp"

#include <cerrno>

#include "platform/errno_text.hpp"

namespace zarnu {

std::string choose_port_description(bool is_usb, const char* usb_product, const char* description) {
  // An empty product string counts as missing, so a USB port without one falls back to the
  // description.
  if (is_usb && usb_product != nullptr && *usb_product != '\0') return usb_product;
  return description != nullptr ? description : "";
}

std::string port_permission_hint(const std::string& device) {
  return "Keine Berechtigung für " + device +
         ": Der Benutzer muss Mitglied der Gruppe \"dialout\" sein (z. B. mit \"sudo usermod -a -G "
         "dialout $USER\") und sich danach einmal ab- und wieder anmelden.";
}

std::string port_open_failure_text(const std::string& device, int error) {
  std::string text = device + " lässt sich nicht öffnen: " + german_errno_text(error);
  // The hint goes on a line of its own below the error.
  if (error == EACCES) text.append("\n").append(port_permission_hint(device));
  return text;
}

}  // namespace zarnu
