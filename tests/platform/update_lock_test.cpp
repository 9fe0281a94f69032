#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

#include "platform/system_platform.hpp"
#include "tests/support/temp_dir.hpp"

namespace {

namespace fs = std::filesystem;

TEST(UpdateLock, OnlyOneHolderAtATime) {
  const test_support::TempDir dir("update-lock");
  SystemUpdateLock first([&] { return dir.path(); });
  SystemUpdateLock second([&] { return dir.path(); });
  ASSERT_TRUE(first.try_lock());
  EXPECT_FALSE(second.try_lock());
  first.unlock();
  EXPECT_TRUE(second.try_lock());
  EXPECT_FALSE(first.try_lock());
  second.unlock();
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
