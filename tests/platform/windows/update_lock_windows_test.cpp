#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

#include "platform/system_platform.hpp"
#include "tests/platform/update_lock_checks.hpp"
#include "tests/support/temp_dir.hpp"

namespace {

using test_support::TempDir;

TEST(WindowsUpdateLock, OnlyOneHolderAtATimeAndAMissingDirectoryFails) {
  const TempDir dir;
  const std::filesystem::path user = dir.path() / L"J\u00fcrgen";
  std::filesystem::create_directory(user);
  ASSERT_NO_FATAL_FAILURE(expect_one_holder_at_a_time(user));

  SystemUpdateLock missing([&] { return user / "fehlt"; });
  EXPECT_THROW(missing.try_lock(), std::runtime_error);
}

}  // namespace
