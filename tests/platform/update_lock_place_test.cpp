// The lock's place for a user who has neither a runtime directory nor a home that exists, as the
// system's own accounts and some kiosk logins are set up.
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "platform/system_platform.hpp"
#include "tests/support/temp_dir.hpp"

namespace zarnu {

namespace {

namespace fs = std::filesystem;

TEST(UpdateLockPlace, WithoutRuntimeDirectoryNorHomeIsThePrivateDirectory) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root can become a user without a home";
  const passwd* nobody = ::getpwnam("nobody");
  if (nobody == nullptr || fs::exists(nobody->pw_dir)) GTEST_SKIP() << "no user without a home";
  // Copied out now, as the record lies in storage of the C library that a later lookup may
  // overwrite.
  const uid_t uid = nobody->pw_uid;
  const gid_t gid = nobody->pw_gid;
  if (fs::exists("/run/user/" + std::to_string(uid))) GTEST_SKIP() << "nobody has a runtime dir";
  const test_support::TempDir dir("lock-place-homeless");
  const fs::path temp = dir.path() / "tmp";
  // The child gives up root, so it needs a parent directory it may pass through and a temp
  // directory open to everybody, sticky like /tmp.
  fs::create_directory(temp);
  ::chmod(dir.path().c_str(), 0755);
  ::chmod(temp.c_str(), 01777);
  const fs::path expected = temp / ("zarnu-updater-" + std::to_string(uid));

  // Root once given up cannot be regained, so that happens in a child, which also keeps the
  // changed environment to itself.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::unsetenv("XDG_RUNTIME_DIR");
    ::setenv("TMPDIR", temp.c_str(), 1);
    // The group goes first: after setuid the process no longer has the right to change it.
    if (::setgid(gid) != 0 || ::setuid(uid) != 0) ::_exit(2);
    // Each way out is _exit, so the child neither returns into the test framework nor removes the
    // parent's directory.
    try {
      if (update_lock_place() != expected) ::_exit(3);
      SystemUpdateLock lock([&] { return expected; });
      ::_exit(lock.try_lock() ? 0 : 4);
    } catch (...) {
      ::_exit(5);
    }
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "2: no such user, 3: another place, 4: not locked, 5: threw";
}

}  // namespace

}  // namespace zarnu
