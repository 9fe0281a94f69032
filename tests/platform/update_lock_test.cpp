#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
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

}  // namespace

}  // namespace zarnu
