#include "sim/pty_port.hpp"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <stdlib.h>
#include <sys/inotify.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <system_error>

namespace zarnu::sim {

namespace {

[[noreturn]] void fail(const std::string& what) {
  throw std::system_error(errno, std::generic_category(), what);
}

std::string slave_name(int master) {
  char name[128];
  if (::ptsname_r(master, name, sizeof name) != 0) fail("ptsname_r");
  return name;
}

void make_raw(int fd, speed_t speed) {
  termios settings{};
  if (::tcgetattr(fd, &settings) < 0) fail("tcgetattr");
  ::cfmakeraw(&settings);
  ::cfsetispeed(&settings, speed);
  ::cfsetospeed(&settings, speed);
  if (::tcsetattr(fd, TCSANOW, &settings) < 0) fail("tcsetattr");
}

void point_link(const std::filesystem::path& link, const std::string& target) {
  std::filesystem::path temporary = link;
  temporary += ".new";
  std::filesystem::remove(temporary);
  std::filesystem::create_symlink(target, temporary);
  std::filesystem::rename(temporary, link);
}

}  // namespace

PtyPort::PtyPort(std::filesystem::path link, speed_t speed) : link_(std::move(link)) {
  int master = -1;
  int slave = -1;
  if (::openpty(&master, &slave, nullptr, nullptr, nullptr) < 0) fail("openpty");
  master_ = UniqueFd(master);
  const UniqueFd own_slave(slave);
  if (::fcntl(master, F_SETFD, FD_CLOEXEC) < 0 ||
      ::fcntl(master, F_SETFL, ::fcntl(master, F_GETFL) | O_NONBLOCK) < 0) {
    fail("fcntl");
  }
  // Raw from the start: the line discipline must never echo or rewrite the protocol. The
  // settings outlive our slave fd, which is closed so that only clients hold the slave.
  make_raw(slave, speed);

  const std::string node = slave_name(master);
  notify_ = UniqueFd(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC));
  if (notify_.get() < 0) fail("inotify_init1");
  if (::inotify_add_watch(notify_.get(), node.c_str(), IN_OPEN) < 0) {
    fail("inotify_add_watch " + node);
  }
  point_link(link_, node);
}

PtyPort::~PtyPort() {
  std::error_code ignored;
  std::filesystem::remove(link_, ignored);
}

bool PtyPort::client_left() {
  const bool opened = take_open_notices();
  const bool had_client = has_client_;
  has_client_ = !hung_up();
  // An open we never saw as a present client came and went between two looks.
  return !has_client_ && (had_client || opened);
}

bool PtyPort::take_open_notices() const {
  bool opened = false;
  alignas(inotify_event) char buffer[4096];
  for (;;) {
    const ssize_t length = ::read(notify_.get(), buffer, sizeof buffer);
    if (length <= 0) return opened;
    for (ssize_t offset = 0; offset < length;) {
      const auto* event = reinterpret_cast<const inotify_event*>(buffer + offset);
      opened = opened || (event->mask & IN_OPEN) != 0;
      offset += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
    }
  }
}

bool PtyPort::hung_up() const {
  pollfd master{master_.get(), POLLIN, 0};
  return ::poll(&master, 1, 0) == 1 && (master.revents & POLLHUP) != 0;
}

// The master reads the settings of the slave, which outlive the client's close.
termios PtyPort::settings() const {
  termios settings{};
  if (::tcgetattr(master_.get(), &settings) < 0) fail("tcgetattr");
  return settings;
}

speed_t PtyPort::speed() const {
  const termios current = settings();
  return ::cfgetospeed(&current);
}

bool PtyPort::hangs_up_on_close() const { return (settings().c_cflag & HUPCL) != 0; }

void PtyPort::discard_unread_output() {
  // Only a slave fd reaches what already sits in the slave's line discipline.
  const UniqueFd peer(::ioctl(master_.get(), TIOCGPTPEER, O_RDWR | O_NOCTTY | O_CLOEXEC));
  if (peer.get() < 0) fail("TIOCGPTPEER");
  ::tcflush(peer.get(), TCIFLUSH);
  // Our own open is no client.
  take_open_notices();
}

std::size_t PtyPort::read_some(std::span<std::uint8_t> buffer) const {
  const ssize_t length = ::read(master_.get(), buffer.data(), buffer.size());
  if (length >= 0) return static_cast<std::size_t>(length);
  // EIO: no client holds the slave any more and everything it sent has been read.
  if (errno == EAGAIN || errno == EINTR || errno == EIO) return 0;
  fail("reading the pty");
}

std::size_t PtyPort::write_some(std::span<const std::uint8_t> data) const {
  const ssize_t length = ::write(master_.get(), data.data(), data.size());
  if (length >= 0) return static_cast<std::size_t>(length);
  if (errno == EAGAIN || errno == EINTR) return 0;
  fail("writing the pty");
}

}  // namespace zarnu::sim
