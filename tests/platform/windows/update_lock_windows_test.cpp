#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <string>

#include "platform/system_platform.hpp"
#include "tests/platform/update_lock_checks.hpp"

namespace zarnu {

namespace {

TEST(WindowsUpdateLock, OnlyOneHolderAtATimeInTheSession) {
  const std::wstring name =
      L"Local\\zarnu-updater-test-" + std::to_wstring(::GetCurrentProcessId());
  ASSERT_NO_FATAL_FAILURE(expect_one_holder_at_a_time(name));
  EXPECT_EQ(update_lock_place(), std::filesystem::path(L"Local\\zarnu-updater-update"));
}

}  // namespace

}  // namespace zarnu
