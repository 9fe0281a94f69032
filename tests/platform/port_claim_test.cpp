// The claim on a serial port that keeps a second update away from it: whichever lock the other
// instance found, whichever name it knows the port by, and whether it would flash or touch it.
#include <gtest/gtest.h>
#include <termios.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/system_platform.hpp"
#include "tests/support/pseudo_terminal.hpp"
#include "tests/support/temp_dir.hpp"

namespace zarnu {

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

class PortClaim : public testing::Test {
 protected:
  void SetUp() override {
    // As the simulator and udev give it: another name for the same device.
    fs::create_symlink(port_, temp_.path() / "ttyACM0");
    fs::create_directory(temp_.path() / "first");
    fs::create_directory(temp_.path() / "second");
  }
  speed_t speed() const {
    const termios current = terminal_.settings();
    return ::cfgetospeed(&current);
  }

  test_support::TempDir temp_{"port-claim"};
  test_support::PseudoTerminal terminal_;
  const std::string& port_ = terminal_.path();
  // Two instances with locks of their own, as with two runtime directories or two users.
  SystemUpdateLock first_{[this] { return temp_.path() / "first"; }};
  SystemUpdateLock second_{[this] { return temp_.path() / "second"; }};
};

TEST_F(PortClaim, OneUpdateAtATimeClaimsAPortByAnyOfItsNames) {
  ASSERT_TRUE(first_.try_lock());
  ASSERT_TRUE(second_.try_lock()) << "the locks should not meet";
  ASSERT_TRUE(first_.try_claim_port((temp_.path() / "ttyACM0").string()));
  EXPECT_FALSE(second_.try_claim_port(port_));
  EXPECT_EQ(first_.held_for_tool().size(), 2u) << "the tool must inherit the lock and the claim";

  first_.unlock();
  EXPECT_TRUE(second_.try_claim_port(port_)) << "the claim outlived its update";
}

TEST_F(PortClaim, TheResetSignalLeavesAClaimedPortAsItIs) {
  ASSERT_TRUE(first_.try_lock());
  ASSERT_TRUE(first_.try_claim_port(port_));
  const speed_t before = speed();
  EXPECT_THROW(SystemResetSignal().touch((temp_.path() / "ttyACM0").string(), 1200, 1s),
               PortClaimedError);
  EXPECT_EQ(speed(), before) << "the port was touched";

  first_.unlock();
  SystemResetSignal().touch(port_, 1200, 1s);
  EXPECT_EQ(speed(), static_cast<speed_t>(B1200));
}

}  // namespace

}  // namespace zarnu
