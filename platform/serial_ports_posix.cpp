/*
 * Lists serial ports through libserialport and sends the reset signal through termios. A touch
 * looks up the speed, opens the device, sets speed, HUPCL and timeout in one change, drops DTR and
 * closes; a failed open, setup or close throws std::runtime_error with a German text. The
 * permission check and a failed open share the same hint.
 */
#include <fcntl.h>
#include <libserialport.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <stdexcept>
#include <system_error>

#include "platform/serial_ports.hpp"
#include "platform/unique_fd.hpp"

namespace {

std::string errno_text(int error) { return std::generic_category().message(error); }

// Only SP_ERR_FAIL stands for a failure of the operating system with a message to fetch; other
// codes are shown as numbers.
std::string serialport_error_text(sp_return code) {
  if (code != SP_ERR_FAIL) return "libserialport-Fehler " + std::to_string(code);
  char* message = sp_last_error_message();
  std::string text = message ? message : "";
  // The library allocated the message, so it is freed here, after the copy into text.
  sp_free_error_message(message);
  return text;
}

// termios takes speed constants, not plain numbers; a rate outside the table gives none rather
// than the nearest one.
std::optional<speed_t> termios_speed(int baud) {
  static constexpr std::pair<int, speed_t> kSpeeds[] = {
      {50, B50},       {75, B75},         {110, B110},       {134, B134},     {150, B150},
      {200, B200},     {300, B300},       {600, B600},       {1200, B1200},   {1800, B1800},
      {2400, B2400},   {4800, B4800},     {9600, B9600},     {19200, B19200}, {38400, B38400},
      {57600, B57600}, {115200, B115200}, {230400, B230400},
  };
  for (const auto& [rate, speed] : kSpeeds) {
    if (rate == baud) return speed;
  }
  return std::nullopt;
}

// VTIME counts tenths of a second in one byte: 250 ms gives 2, anything under 100 ms gives 0, and
// 30000 ms is capped at 255.
cc_t deciseconds(std::chrono::milliseconds duration) {
  return static_cast<cc_t>(std::clamp<long long>(duration.count() / 100, 0, 255));
}

// Reads errno itself, so call it directly after the failing call, before anything else can
// overwrite it.
[[noreturn]] void throw_setup_failure(const std::string& device) {
  throw std::runtime_error(device + " lässt sich nicht einstellen: " + errno_text(errno));
}

// The watch resets when DTR falls while its line stands at 1200 baud. Closing drops DTR only
// while HUPCL is set, and any program may have cleared it; so HUPCL is set with the speed and DTR
// is dropped by hand as well. A port without modem lines (a pseudo-terminal) refuses the latter,
// which is no failure.
void drop_dtr(int fd, const std::string& device) {
  const int dtr = TIOCM_DTR;
  if (::ioctl(fd, TIOCMBIC, &dtr) != 0 && errno != ENOTTY && errno != EINVAL) {
    throw_setup_failure(device);
  }
}

}  // namespace

std::vector<PortInfo> SystemPortScanner::list_ports() {
  sp_port** list = nullptr;
  const sp_return result = sp_list_ports(&list);
  if (result != SP_OK) {
    throw std::runtime_error("Serielle Ports lassen sich nicht auflisten: " +
                             serialport_error_text(result));
  }
  // Takes over the list only after the error check, and frees it also when building the result
  // throws.
  const std::unique_ptr<sp_port*, decltype(&sp_free_port_list)> owner(list, sp_free_port_list);
  std::vector<PortInfo> ports;
  // The list ends with a null pointer; a system without ports yields an empty result.
  for (sp_port** port = list; *port != nullptr; ++port) {
    ports.push_back(
        {sp_get_port_name(*port),
         choose_port_description(sp_get_port_transport(*port) == SP_TRANSPORT_USB,
                                 sp_get_port_usb_product(*port), sp_get_port_description(*port))});
  }
  return ports;
}

std::string choose_port_description(bool is_usb, const char* usb_product, const char* description) {
  if (is_usb && usb_product != nullptr && *usb_product != '\0') return usb_product;
  return description != nullptr ? description : "";
}

// Opened and closed through termios rather than libserialport, which cannot open a pseudo-terminal.
void TermiosResetSignal::touch(const std::string& device, int baud,
                               std::chrono::milliseconds read_timeout) {
  // Looked up before the open, so an unsupported rate leaves the port untouched.
  const std::optional<speed_t> speed = termios_speed(baud);
  if (!speed)
    throw std::runtime_error("Baudrate " + std::to_string(baud) + " wird nicht unterstützt");

  // Non-blocking only for the open itself, which would otherwise wait for a carrier.
  UniqueFd fd(::open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
  if (!fd.valid()) throw std::runtime_error(port_open_failure_text(device, errno));
  // The other status flags are read and kept; only O_NONBLOCK is cleared.
  const int flags = ::fcntl(fd.get(), F_GETFL);
  if (flags < 0 || ::fcntl(fd.get(), F_SETFL, flags & ~O_NONBLOCK) < 0) throw_setup_failure(device);

  termios settings{};
  // Starts from the port's present settings, so whatever is not set below stays as it was.
  if (::tcgetattr(fd.get(), &settings) != 0) throw_setup_failure(device);
  if (::cfsetispeed(&settings, *speed) != 0 || ::cfsetospeed(&settings, *speed) != 0) {
    throw_setup_failure(device);
  }
  settings.c_cflag |= HUPCL;
  settings.c_cc[VMIN] = 0;
  settings.c_cc[VTIME] = deciseconds(read_timeout);
  if (::tcsetattr(fd.get(), TCSANOW, &settings) != 0) throw_setup_failure(device);
  // Must follow tcsetattr, so that DTR falls with the new speed already in force.
  drop_dtr(fd.get(), device);

  // release() gives up ownership first, so the descriptor is not closed a second time and the
  // result of close can be checked.
  if (::close(fd.release()) != 0) {
    throw std::runtime_error(device + " lässt sich nicht schließen: " + errno_text(errno));
  }
}

std::string port_permission_hint(const std::string& device) {
  return "Keine Berechtigung für " + device +
         ": Der Benutzer muss Mitglied der Gruppe \"dialout\" sein (z. B. mit \"sudo usermod -a -G "
         "dialout $USER\") und sich danach einmal ab- und wieder anmelden.";
}

std::string port_open_failure_text(const std::string& device, int error) {
  std::string text = device + " lässt sich nicht öffnen: " + errno_text(error);
  if (error == EACCES) text.append("\n").append(port_permission_hint(device));
  return text;
}

std::optional<std::string> PosixPortAccess::permission_problem(const std::string& device) {
  // Only EACCES yields the hint; a missing device returns none and shows up when it is opened.
  if (::access(device.c_str(), R_OK | W_OK) != 0 && errno == EACCES) {
    return port_permission_hint(device);
  }
  return std::nullopt;
}
