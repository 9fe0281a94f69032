#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

#include "platform/system_platform.hpp"
#include "tests/platform/windows/temp_dir.hpp"

namespace {

TEST(WindowsUpdateLock, OnlyOneHolderAtATimeAndAMissingDirectoryFails) {
  const TempDir dir;
  const std::filesystem::path user = dir.path() / L"J\u00fcrgen";
  std::filesystem::create_directory(user);
  SystemUpdateLock first([&] { return user; });
  SystemUpdateLock second([&] { return user; });
  ASSERT_TRUE(first.try_lock());
  EXPECT_FALSE(second.try_lock());
  first.unlock();
  EXPECT_TRUE(second.try_lock());
  EXPECT_FALSE(first.try_lock());
  second.unlock();

  SystemUpdateLock missing([&] { return user / "fehlt"; });
  EXPECT_THROW(missing.try_lock(), std::runtime_error);
}

}  // namespace
