/*
 * Follows the simulated watch from its application to its loader and to its end, as a host sees
 * it: through port names, the ports file, the order of events and the flash dump. A touch at 1200
 * baud brings up the loader only if the close also drops DTR. Further tests let another device
 * take over the watch's port name and check what is left after a stop.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/system_platform.hpp"
#include "platform/unique_fd.hpp"
#include "sim/simulator.hpp"
#include "tests/support/temp_dir.hpp"
#include "tests/support/watch_sim_process.hpp"

namespace zarnu {

namespace {

namespace fs = std::filesystem;
using test_support::WatchSimProcess;

// One line of the ports file: device, tab, description.
std::string port_line(const std::string& device, const char* description) {
  return device + "\t" + description + "\n";
}

// "Open at 1200 baud and close" as it fails on a port whose HUPCL was cleared: DTR stays up.
void touch_keeping_dtr(const std::string& port) {
  // O_NOCTTY keeps the port from becoming the test's controlling terminal. The descriptor closes
  // when the function returns, so the settings below are in force at that close.
  const UniqueFd fd(::open(port.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK));
  ASSERT_TRUE(fd.valid()) << port;
  termios settings{};
  ASSERT_EQ(::tcgetattr(fd.get(), &settings), 0);
  ::cfsetispeed(&settings, B1200);
  ::cfsetospeed(&settings, B1200);
  // With HUPCL cleared the last close does not lower DTR, so the speed alone is right.
  settings.c_cflag &= ~HUPCL;
  ASSERT_EQ(::tcsetattr(fd.get(), TCSANOW, &settings), 0);
}

TEST(WatchSimLifeCycle, OnlyATouchThatDropsDtrBringsUpTheLoaderInPlaceOfTheApplication) {
  WatchSimProcess watch;
  const std::string app = watch.wait_for("APP");
  ASSERT_EQ(watch.next_event(), "READY");
  EXPECT_TRUE(app.find("ttyACM") != std::string::npos) << app;
  EXPECT_EQ(watch.ports(), port_line(app, sim::kApplicationDescription));

  // Opens at other speeds are ordinary use and must not count as the touch; nor does a close at
  // 1200 baud that leaves DTR up.
  for (int i = 0; i < 20; ++i) ::close(::open(app.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK));
  touch_keeping_dtr(app);
  // As this is the very next event, the twenty opens before it were not reported at all.
  EXPECT_EQ(watch.next_event(), "NO-HANGUP");
  EXPECT_EQ(watch.ports(), port_line(app, sim::kApplicationDescription));

  SystemResetSignal().touch(app, 1200, std::chrono::seconds(1));
  EXPECT_EQ(watch.next_event(), "TOUCH");
  EXPECT_EQ(watch.next_event(), "GONE " + app);
  // symlink_status looks at the link itself, so a link left behind that points nowhere would fail
  // here as well.
  EXPECT_FALSE(fs::exists(fs::symlink_status(app)));
  // Under the watch's own name, as Linux gives it.
  const std::string loader = watch.wait_for("LOADER");
  EXPECT_EQ(loader, app);
  EXPECT_EQ(watch.ports(), port_line(loader, sim::kLoaderDescription));
  EXPECT_TRUE(fs::read_symlink(loader).string().starts_with("/dev/pts/"));
}

TEST(WatchSimLifeCycle, AnotherDeviceTakesTheWatchsNameAndAnswersNothing) {
  const test_support::TempDir dir("other-device");
  const fs::path dump = dir.path() / "other.bin";
  // The loader delay of 60 seconds keeps the watch itself from coming back while the other device
  // holds its name.
  WatchSimProcess watch({"--other-device-after-ms", "0", "--other-device-dump", dump.string(),
                         "--loader-delay-ms", "60000"});
  const std::string app = watch.wait_for("APP");
  SystemResetSignal().touch(app, 1200, std::chrono::seconds(1));
  EXPECT_EQ(watch.wait_for("GONE"), app);
  ASSERT_EQ(watch.wait_for("OTHER"), app);
  EXPECT_EQ(watch.ports(), port_line(app, "Feather M0 (UF2)"));
  EXPECT_EQ(test_support::read_file(dump), "");

  const UniqueFd fd(::open(app.c_str(), O_RDWR | O_NOCTTY));
  ASSERT_TRUE(fd.valid());
  ASSERT_EQ(::write(fd.get(), "N#", 2), 2);
  pollfd readable{fd.get(), POLLIN, 0};
  // poll returns 0 when the time runs out, so nothing was sent back within 300 ms.
  EXPECT_EQ(::poll(&readable, 1, 300), 0) << "the other device answered";
  // The bytes reach the dump from another process, so the test looks again every 10 ms, for about
  // 2 seconds at most.
  for (int i = 0; i < 200 && test_support::read_file(dump).empty(); ++i) {
    ::usleep(10000);
  }
  EXPECT_EQ(test_support::read_file(dump), "N#");
}

TEST(WatchSimLifeCycle, StopRemovesPortsAndDumpsTheFlash) {
  WatchSimProcess watch({"--start-in-loader"});
  const std::string loader = watch.wait_for("LOADER");
  ASSERT_EQ(watch.next_event(), "READY");
  EXPECT_EQ(watch.stop(), 0);
  // The stop has to clean up both what a host would see: the ports file and the device link.
  EXPECT_FALSE(fs::exists(watch.ports_file()));
  EXPECT_FALSE(fs::exists(fs::symlink_status(loader)));
  const auto flash = test_support::read_file<std::vector<std::uint8_t>>(watch.dump_file());
  ASSERT_EQ(flash.size(), 256u * 1024);
  // 0x2000 is the first byte of the application; FF means it is still erased.
  EXPECT_EQ(flash[0x2000], 0xFF) << "--start-in-loader means no application";
}

}  // namespace

}  // namespace zarnu
