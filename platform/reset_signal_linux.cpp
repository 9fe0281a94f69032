#include <fcntl.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <stdexcept>

#include "platform/errno_text.hpp"
#include "platform/port_lock_linux.hpp"
#include "platform/port_texts_linux.hpp"
#include "platform/system_platform.hpp"
#include "platform/unique_fd.hpp"

namespace zarnu {

namespace {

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

cc_t deciseconds(std::chrono::milliseconds duration) {
  return static_cast<cc_t>(std::clamp<long long>(duration.count() / 100, 0, 255));
}

[[noreturn]] void throw_setup_failure(const std::string& device) {
  throw std::runtime_error(device + " lässt sich nicht einstellen: " + german_errno_text(errno));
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

// Opened and closed through termios rather than libserialport, which cannot open a pseudo-terminal.
void SystemResetSignal::touch(const std::string& device, int baud,
                              std::chrono::milliseconds read_timeout) {
  const std::optional<speed_t> speed = termios_speed(baud);
  if (!speed)
    throw std::runtime_error("Baudrate " + std::to_string(baud) + " wird nicht unterstützt");

  // A port another update has claimed is its tool's: a touch would break into the flash. The
  // claim is held over the touch, so that no update claims the port in the midst of it.
  const UniqueFd claim = open_port_claim(device);
  if (claim.valid() && !take_port_lock(claim.get())) {
    throw PortClaimedError(device + " wird von einem anderen Update benutzt");
  }
  // Non-blocking only for the open itself, which would otherwise wait for a carrier.
  UniqueFd fd(::open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
  if (!fd.valid()) throw std::runtime_error(port_open_failure_text(device, errno));
  const int flags = ::fcntl(fd.get(), F_GETFL);
  if (flags < 0 || ::fcntl(fd.get(), F_SETFL, flags & ~O_NONBLOCK) < 0) throw_setup_failure(device);

  termios settings{};
  if (::tcgetattr(fd.get(), &settings) != 0) throw_setup_failure(device);
  if (::cfsetispeed(&settings, *speed) != 0 || ::cfsetospeed(&settings, *speed) != 0) {
    throw_setup_failure(device);
  }
  settings.c_cflag |= HUPCL;
  settings.c_cc[VMIN] = 0;
  settings.c_cc[VTIME] = deciseconds(read_timeout);
  if (::tcsetattr(fd.get(), TCSANOW, &settings) != 0) throw_setup_failure(device);
  drop_dtr(fd.get(), device);

  if (::close(fd.release()) != 0) {
    throw std::runtime_error(device + " lässt sich nicht schließen: " + german_errno_text(errno));
  }
}

}  // namespace zarnu
