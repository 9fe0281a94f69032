#include <fcntl.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sched.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>

#include "platform/system_platform.hpp"
#include "tests/platform/update_lock_checks.hpp"
#include "tests/support/files.hpp"
#include "tests/support/runtime_directory_cases.hpp"
#include "tests/support/temp_dir.hpp"

namespace zarnu {

namespace {

namespace fs = std::filesystem;

TEST(UpdateLock, OnlyOneHolderAtATime) {
  const test_support::TempDir dir("update-lock");
  ASSERT_NO_FATAL_FAILURE(expect_one_holder_at_a_time(dir.path()));
}

TEST(UpdateLock, ALinkOrAMissingDirectoryIsAFailureNotAFreeLock) {
  const test_support::TempDir dir("update-lock");
  fs::create_directory(dir.path() / "elsewhere");
  fs::create_directory_symlink(dir.path() / "elsewhere", dir.path() / "linked");
  SystemUpdateLock linked([&] { return dir.path() / "linked"; });
  EXPECT_THROW(linked.try_lock(), std::runtime_error);

  SystemUpdateLock missing([&] { return dir.path() / "gone"; });
  EXPECT_THROW(missing.try_lock(), std::runtime_error);
}

// Whatever is deleted in the place while one update holds the lock, a second one is refused:
// what is locked is the place itself, not a file that can vanish under its holder.
TEST(UpdateLock, DeletingTheFilesInItsPlaceDoesNotFreeIt) {
  const test_support::TempDir dir("update-lock");
  test_support::write_file(dir.path() / "update.lock", "");
  test_support::write_file(dir.path() / "firmware.bin", "image");
  SystemUpdateLock first([&] { return dir.path(); });
  ASSERT_TRUE(first.try_lock());
  for (const auto& entry : fs::directory_iterator(dir.path())) fs::remove_all(entry.path());

  SystemUpdateLock second([&] { return dir.path(); });
  EXPECT_FALSE(on_another_thread([&] { return second.try_lock(); }));
}

// The directory moved away after the open and another made under its name: the lock is taken on
// the one the name now leads to, not on the one that was opened.
TEST(UpdateLock, APlaceReplacedBetweenItsOpeningAndItsLockIsTriedAgain) {
  const test_support::TempDir dir("update-lock");
  const fs::path place = dir.path() / "place";
  const fs::path moved = dir.path() / "moved";
  fs::create_directory(place);
  int opened = 0;
  SystemUpdateLock lock([&] { return place; },
                        [&] {
                          if (opened++ > 0) return;
                          fs::rename(place, moved);
                          fs::create_directory(place);
                        });
  ASSERT_TRUE(lock.try_lock());
  EXPECT_EQ(opened, 2);
  SystemUpdateLock by_name([&] { return place; });
  EXPECT_FALSE(on_another_thread([&] { return by_name.try_lock(); }));
  SystemUpdateLock moved_away([&] { return moved; });
  EXPECT_TRUE(on_another_thread([&] { return moved_away.try_lock(); }));
}

// The lock of a program killed while it holds it is free again at once.
TEST(UpdateLock, AHolderThatDiesWithoutUnlockingFreesIt) {
  const test_support::TempDir dir("update-lock");
  int ready[2];
  ASSERT_EQ(::pipe2(ready, O_CLOEXEC), 0);
  const pid_t holder = ::fork();
  if (holder == 0) {
    SystemUpdateLock lock([&] { return dir.path(); });
    const char taken = lock.try_lock() ? '1' : '0';
    if (::write(ready[1], &taken, 1) != 1) ::_exit(1);
    for (;;) ::pause();
  }
  ::close(ready[1]);
  char taken = 0;
  ASSERT_EQ(::read(ready[0], &taken, 1), 1);
  ::close(ready[0]);
  SystemUpdateLock second([&] { return dir.path(); });
  EXPECT_EQ(taken, '1');
  EXPECT_FALSE(second.try_lock());
  ::kill(holder, SIGKILL);
  ::waitpid(holder, nullptr, 0);
  EXPECT_TRUE(second.try_lock());
}

// Restores XDG_RUNTIME_DIR when it goes.
class RuntimeDirectorySetting {
 public:
  RuntimeDirectorySetting() {
    if (const char* value = getenv("XDG_RUNTIME_DIR")) saved_ = value;
  }
  ~RuntimeDirectorySetting() {
    if (saved_) {
      setenv("XDG_RUNTIME_DIR", saved_->c_str(), 1);
    } else {
      unsetenv("XDG_RUNTIME_DIR");
    }
  }
  void set(const std::string& value) { setenv("XDG_RUNTIME_DIR", value.c_str(), 1); }

 private:
  std::optional<std::string> saved_;
};

// Every instance of the user finds the same place, whatever its temp directory: the runtime
// directory where it is the user's own, else a place of the user database's, never TMPDIR.
TEST(UpdateLockPlace, IsTheUsersRuntimeDirectoryWhereItIsHisAndNeverTheTempDirectory) {
  const test_support::TempDir dir("lock-place");
  const fs::path runtime = dir.path() / "run";
  fs::create_directory(runtime);
  RuntimeDirectorySetting setting;
  setenv("TMPDIR", dir.path().c_str(), 1);
  for (const test_support::RuntimeDirectoryCase& c : test_support::kRuntimeDirectoryCases) {
    SCOPED_TRACE(c.what);
    fs::permissions(runtime, c.mode);
    setting.set(runtime.string());
    const fs::path place = update_lock_place();
    if (c.taken) {
      EXPECT_EQ(place, runtime / "zarnu-updater");
      EXPECT_EQ(fs::symlink_status(place).permissions(), fs::perms::owner_all);
    } else {
      EXPECT_FALSE(place.string().starts_with(dir.path().string())) << place;
    }
  }
  setting.set("");
  EXPECT_FALSE(update_lock_place().string().starts_with(dir.path().string()));
  unsetenv("TMPDIR");
}

// Exit codes of the child that runs in a mount namespace of its own.
constexpr int kExcluded = 0;
constexpr int kNotExcluded = 1;
constexpr int kFirstRefused = 2;
constexpr int kFailed = 3;
constexpr int kNoNamespace = 77;

bool write_text(const std::string& file, const std::string& text) {
  std::ofstream out(file);
  return static_cast<bool>(out << text << std::flush);
}

// As root a mount namespace of its own; as another user inside a user namespace of its own, in
// which the user keeps his number.
bool own_mount_namespace() {
  const uid_t uid = ::geteuid();
  const gid_t gid = ::getegid();
  if (uid == 0) return ::unshare(CLONE_NEWNS) == 0;
  return ::unshare(CLONE_NEWUSER | CLONE_NEWNS) == 0 &&
         write_text("/proc/self/setgroups", "deny") &&
         write_text("/proc/self/uid_map", std::to_string(uid) + " " + std::to_string(uid) + " 1") &&
         write_text("/proc/self/gid_map", std::to_string(gid) + " " + std::to_string(gid) + " 1");
}

// Runs body in a child with a mount namespace of its own, where nothing it mounts is seen
// outside; the child's exit code is body's, or kNoNamespace where the system refuses.
int in_own_mount_namespace(const std::function<int()>& body) {
  const pid_t child = ::fork();
  if (child == 0) {
    if (!own_mount_namespace() ||
        ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
      ::_exit(kNoNamespace);
    }
    int code = kFailed;
    try {
      code = body();
    } catch (const std::exception&) {
    }
    ::_exit(code);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : kFailed;
}

// A fresh /run with /run/user/<uid> of the user alone, as a login session leaves it, and an
// empty home where there is one, so that no place outside the namespace is touched.
bool login_session_directories() {
  const std::string run_user = "/run/user/" + std::to_string(::geteuid());
  if (::mount("tmpfs", "/run", "tmpfs", 0, "mode=0755") != 0 || ::mkdir("/run/user", 0755) != 0 ||
      ::mkdir(run_user.c_str(), 0700) != 0) {
    return false;
  }
  const passwd* user = ::getpwuid(::geteuid());
  struct stat home {};
  if (user == nullptr || user->pw_dir == nullptr || ::stat(user->pw_dir, &home) != 0) return true;
  return ::mount("tmpfs", user->pw_dir, "tmpfs", 0, "mode=0700") == 0;
}

// The variable does not reach every program of a session (a start through sudo, a service):
// that instance finds /run/user/<uid> all the same and is kept out by the one that was told.
TEST(UpdateLockPlace, AnInstanceWithoutTheRuntimeVariableMeetsOneWithIt) {
  const int result = in_own_mount_namespace([] {
    if (!login_session_directories()) return kNoNamespace;
    const std::string run_user = "/run/user/" + std::to_string(::geteuid());
    SystemUpdateLock told([&] {
      setenv("XDG_RUNTIME_DIR", run_user.c_str(), 1);
      return update_lock_place();
    });
    SystemUpdateLock untold([] {
      unsetenv("XDG_RUNTIME_DIR");
      return update_lock_place();
    });
    if (!told.try_lock()) return kFirstRefused;
    return on_another_thread([&] { return untold.try_lock(); }) ? kNotExcluded : kExcluded;
  });
  if (result == kNoNamespace)
    GTEST_SKIP() << "no mount namespace of its own with a tmpfs on /run here";
  EXPECT_EQ(result, kExcluded) << "1: both took the lock, 2: the first was refused, 3: failed";
}

}  // namespace

}  // namespace zarnu
