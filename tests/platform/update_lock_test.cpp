#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

#include "platform/system_platform.hpp"
#include "tests/platform/update_lock_checks.hpp"
#include "tests/support/temp_dir.hpp"

namespace {

namespace fs = std::filesystem;

TEST(UpdateLock, OnlyOneHolderAtATime) {
  const test_support::TempDir dir("update-lock");
  ASSERT_NO_FATAL_FAILURE(expect_one_holder_at_a_time(dir.path()));
}

TEST(UpdateLock, ALinkOrAMissingDirectoryIsAFailureNotAFreeLock) {
  const test_support::TempDir dir("update-lock");
  fs::create_symlink(dir.path() / "elsewhere", dir.path() / "update.lock");
  SystemUpdateLock linked([&] { return dir.path(); });
  EXPECT_THROW(linked.try_lock(), std::runtime_error);
  EXPECT_FALSE(fs::exists(dir.path() / "elsewhere"));

  SystemUpdateLock missing([&] { return dir.path() / "gone"; });
  EXPECT_THROW(missing.try_lock(), std::runtime_error);
}

}  // namespace
