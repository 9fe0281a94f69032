#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>

#include "platform/port_texts_linux.hpp"
#include "platform/system_platform.hpp"
#include "tests/support/temp_dir.hpp"

namespace zarnu {

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

bool contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

TEST(PortPermission, OnlyADeniedOpenExplainsTheDialoutGroup) {
  const std::string denied = port_open_failure_text("/dev/ttyACM0", EACCES);
  EXPECT_TRUE(contains(denied, "/dev/ttyACM0 lässt sich nicht öffnen: ")) << denied;
  EXPECT_TRUE(denied.ends_with(port_permission_hint("/dev/ttyACM0"))) << denied;

  const std::string hint = port_permission_hint("/dev/ttyACM0");
  EXPECT_TRUE(contains(hint, "/dev/ttyACM0")) << hint;
  EXPECT_TRUE(contains(hint, "Gruppe \"dialout\"")) << hint;
  EXPECT_TRUE(contains(hint, "sudo usermod -a -G dialout $USER")) << hint;
  EXPECT_TRUE(contains(hint, "ab- und wieder anmelden")) << hint;

  EXPECT_FALSE(contains(port_open_failure_text("/dev/ttyACM0", ENOENT), "dialout"));
  EXPECT_FALSE(contains(port_open_failure_text("/dev/ttyACM0", EBUSY), "dialout"));
}

class DeviceFiles : public testing::Test {
 protected:
  void SetUp() override {
    fs::permissions(dir_, fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
  }

  fs::path device_with_mode(const char* name, mode_t mode) const {
    const fs::path path = dir_ / name;
    std::ofstream{path};
    ::chmod(path.c_str(), mode);
    return path;
  }

  test_support::TempDir temp_{"port-permission"};
  const fs::path& dir_ = temp_.path();
};

TEST_F(DeviceFiles, NoProblemForAnOpenableOrAMissingDevice) {
  EXPECT_EQ(SystemPortAccess().permission_problem(device_with_mode("offen", 0666).string()),
            std::nullopt);
  EXPECT_EQ(SystemPortAccess().permission_problem((dir_ / "fehlt").string()), std::nullopt);
}

// Run check in a child process as an ordinary user: root may open anything, so as root the child
// takes the identity of "nobody" first. Returns the child's exit code; 77 when that failed.
int as_ordinary_user(const std::function<bool()>& check) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    constexpr uid_t kNobody = 65534;
    if (::geteuid() == 0 && (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)) ::_exit(77);
    ::_exit(check() ? 0 : 1);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

TEST_F(DeviceFiles, DeniedDeviceGivesTheHintBeforeAndAtTheOpen) {
  const std::string device = device_with_mode("gesperrt", 0).string();
  const std::string hint = port_permission_hint(device);
  const int result = as_ordinary_user([&] {
    const bool found_before = SystemPortAccess().permission_problem(device) == hint;
    try {
      SystemResetSignal().touch(device, 1200, 1s);
      return false;
    } catch (const std::runtime_error& error) {
      return found_before && std::string(error.what()).ends_with(hint);
    }
  });
  if (result == 77) GTEST_SKIP() << "cannot take an ordinary user's identity";
  EXPECT_EQ(result, 0);
}

}  // namespace

}  // namespace zarnu
