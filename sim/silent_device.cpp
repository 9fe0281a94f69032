/*
 * Collects what clients write to a pseudo-terminal and rewrites the dump with the whole collection
 * when something new has come. add_poll_fds names the descriptors to wait on; serve then drains
 * the port without blocking, so a call with nothing to read does no harm.
 */
#include "sim/silent_device.hpp"

#include <array>
#include <cstdint>
#include <span>

#include "sim/atomic_file.hpp"

namespace zarnu::sim {

SilentDevice::SilentDevice(std::filesystem::path link, std::optional<std::filesystem::path> dump)
    : port_(std::move(link), B115200), dump_(std::move(dump)) {
  write_dump();
}

void SilentDevice::add_poll_fds(std::vector<pollfd>& fds) const {
  fds.push_back({port_.notify_fd(), POLLIN, 0});
  // Without a client the master reports a hangup all the time.
  if (port_.has_client()) fds.push_back({port_.master_fd(), POLLIN, 0});
}

void SilentDevice::serve() {
  std::array<std::uint8_t, 4096> buffer;
  bool got = false;
  for (std::size_t length; (length = port_.read_some(buffer)) > 0; got = true) {
    received_.append(reinterpret_cast<const char*>(buffer.data()), length);
  }
  if (got) write_dump();
  // Called for its side effects: it consumes the open notices and updates has_client(), which
  // add_poll_fds relies on.
  port_.client_left();
}

void SilentDevice::write_dump() const {
  if (!dump_) return;
  write_file_atomically(
      *dump_, std::span(reinterpret_cast<const std::uint8_t*>(received_.data()), received_.size()));
}

}  // namespace zarnu::sim
