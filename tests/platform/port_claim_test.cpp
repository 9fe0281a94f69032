// The claim on a serial port that keeps a second update away from it: whichever lock the other
// instance found, whichever name it knows the port by, and whether it would flash or touch it.
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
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

TEST_F(PortClaim, AnotherUserMeetsTheClaimToo) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root can become another user";
  const passwd* nobody = ::getpwnam("nobody");
  if (nobody == nullptr) GTEST_SKIP() << "no user nobody";
  ASSERT_TRUE(first_.try_lock());
  ASSERT_TRUE(first_.try_claim_port(port_));
  const fs::path place = temp_.path() / "nobody";
  fs::create_directory(place);
  ASSERT_EQ(::chown(place.c_str(), nobody->pw_uid, nobody->pw_gid), 0);
  ::chmod(temp_.path().c_str(), 0755);

  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (::setgid(nobody->pw_gid) != 0 || ::setuid(nobody->pw_uid) != 0) ::_exit(2);
    SystemUpdateLock own([&] { return place; });
    try {
      if (!own.try_lock()) ::_exit(3);
      ::_exit(own.try_claim_port(port_) ? 4 : 0);
    } catch (...) {
      ::_exit(5);
    }
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "2: no such user, 3: no lock, 4: claimed it too, 5: threw";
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
