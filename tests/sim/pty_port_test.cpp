/*
 * Checks the simulated serial port, a pseudo-terminal behind a link with a device-like name, from
 * the side of a client that opens it. The port must notice when its last client leaves and still
 * know that client's speed and hang-up flag. It must also carry bytes both ways, drop replies
 * nobody read, and disappear with its link when destroyed.
 */
#include "sim/pty_port.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <string>

#include "platform/unique_fd.hpp"
#include "tests/support/temp_dir.hpp"

namespace zarnu {

namespace {

namespace fs = std::filesystem;

// Returns the invalid descriptor if the open fails, for the caller to check. HUPCL is only ever
// added: without it the flag stays as the port set it up.
UniqueFd open_client(const fs::path& path, speed_t speed, bool hang_up_on_close = false) {
  UniqueFd fd(::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK));
  if (fd.get() < 0) return fd;
  termios settings{};
  ::tcgetattr(fd.get(), &settings);
  ::cfsetispeed(&settings, speed);
  ::cfsetospeed(&settings, speed);
  if (hang_up_on_close) settings.c_cflag |= HUPCL;
  ::tcsetattr(fd.get(), TCSANOW, &settings);
  return fd;
}

class PtyPortTest : public testing::Test {
 protected:
  test_support::TempDir temp{"pty-port-test"};
  // Declared after temp, from which it is initialised.
  const fs::path& dir = temp.path();
};

TEST_F(PtyPortTest, LastCloseLeavesTheClientsSpeedAndHangupFlagReadable) {
  const struct {
    speed_t speed;
    bool hang_up_on_close;
  } cases[] = {{B1200, true}, {B1200, false}, {B9600, false}, {B921600, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.speed << (c.hang_up_on_close ? " HUPCL" : " -HUPCL"));
    // None of the cases uses 115200, so a matching speed can only come from the client.
    sim::PtyPort port(dir / "ttyACM-app", B115200);
    // Opened and closed before the port looked: still seen as a client that left.
    open_client(port.link(), c.speed, c.hang_up_on_close).reset();
    EXPECT_TRUE(port.client_left());
    EXPECT_FALSE(port.has_client());
    EXPECT_EQ(port.speed(), c.speed);
    EXPECT_EQ(port.hangs_up_on_close(), c.hang_up_on_close);
  }
}

TEST_F(PtyPortTest, PortStaysInUseUntilEveryOpenerClosed) {
  sim::PtyPort port(dir / "ttyACM-app", B9600);
  auto first = open_client(port.link(), B1200);
  auto second = open_client(port.link(), B1200);
  first.reset();
  // One of two openers is still there, so this is no departure yet.
  EXPECT_FALSE(port.client_left());
  EXPECT_TRUE(port.has_client());
  second.reset();
  EXPECT_TRUE(port.client_left());
  EXPECT_FALSE(port.client_left()) << "one departure is reported once";
}

TEST_F(PtyPortTest, CarriesBytesBothWaysAndDropsWhatALeavingClientLeftUnread) {
  sim::PtyPort port(dir / "ttyACM-loader", B115200);
  auto client = open_client(port.link(), B921600);
  ASSERT_EQ(::write(client.get(), "N#", 2), 2);
  pollfd ready{port.master_fd(), POLLIN, 0};
  // Waits for the bytes to arrive, as the write may return before the port can read them.
  ASSERT_EQ(::poll(&ready, 1, 5000), 1);
  std::array<std::uint8_t, 16> buffer{};
  EXPECT_EQ(port.read_some(buffer), 2u);
  EXPECT_EQ(buffer[0], 'N');

  const std::string stale = "stale reply";
  port.write_some({reinterpret_cast<const std::uint8_t*>(stale.data()), stale.size()});
  pollfd arrived{client.get(), POLLIN, 0};
  // Without this wait the client could close before the reply is there, and nothing stale would be
  // left to discard.
  ASSERT_EQ(::poll(&arrived, 1, 5000), 1) << "the reply must sit on the client's side";
  client.reset();
  ASSERT_TRUE(port.client_left());
  port.discard_unread_output();
  EXPECT_FALSE(port.client_left()) << "the port's own flush must not look like a client";

  client = open_client(port.link(), B921600);
  char byte = 0;
  // The client does not block: EAGAIN means the line is empty, while a leftover reply would give
  // its first byte.
  EXPECT_EQ(::read(client.get(), &byte, 1), -1);
  EXPECT_EQ(errno, EAGAIN);
}

TEST_F(PtyPortTest, UnplugRemovesTheLinkAndHangsUpOnClients) {
  UniqueFd client;
  {
    // The port lives only in this block and the client outlives it, so the end of the block acts
    // as pulling the plug.
    sim::PtyPort port(dir / "ttyACM-app", B9600);
    EXPECT_TRUE(fs::read_symlink(port.link()).string().starts_with("/dev/pts/"));
    client = open_client(port.link(), B9600);
    ASSERT_GE(client.get(), 0);
  }
  EXPECT_FALSE(fs::exists(fs::symlink_status(dir / "ttyACM-app")));
  pollfd hangup{client.get(), POLLIN, 0};
  // With a timeout of 0 the hang-up must already be visible. POLLHUP is reported without being
  // asked for.
  ASSERT_EQ(::poll(&hangup, 1, 0), 1);
  EXPECT_TRUE(hangup.revents & POLLHUP);
}

}  // namespace

}  // namespace zarnu
