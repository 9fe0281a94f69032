#pragma once

#include <termios.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>

#include "platform/unique_fd.hpp"

namespace zarnu::sim {

// A USB serial port of the watch, played by a pseudo-terminal. A stable symlink names it.
//
// Whether a client has the port open is read off the master: it reports a hangup while no
// slave fd is open. inotify notices of opens on the slave node wake the owner up, so a client
// that opens and closes between two looks is still seen. The speed a client set stays readable
// on the master after it closed.
class PtyPort {
 public:
  PtyPort(std::filesystem::path link, speed_t speed);
  PtyPort(const PtyPort&) = delete;
  PtyPort& operator=(const PtyPort&) = delete;
  // Removes the link; the node vanishes with the master, like an unplugged device.
  ~PtyPort();

  const std::filesystem::path& link() const { return link_; }
  int master_fd() const { return master_.get(); }
  int notify_fd() const { return notify_.get(); }

  // Looks again whether a client is there; true if one left since the last look.
  bool client_left();
  bool has_client() const { return has_client_; }
  // The speed the last client set.
  speed_t speed() const;
  // Whether the last client left HUPCL set: on a real port, only then does its close drop DTR.
  bool hangs_up_on_close() const;
  // Drops what a client left unread, so the next one does not get stale replies.
  void discard_unread_output();

  // Both return 0 when nothing can be moved right now.
  std::size_t read_some(std::span<std::uint8_t> buffer) const;
  std::size_t write_some(std::span<const std::uint8_t> data) const;

 private:
  termios settings() const;
  bool take_open_notices() const;
  bool hung_up() const;

  UniqueFd master_;
  UniqueFd notify_;
  std::filesystem::path link_;
  bool has_client_ = false;
};

}  // namespace zarnu::sim
