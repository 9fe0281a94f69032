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
  EXPECT_EQ(update_lock_place(), L"Local\\zarnu-updater-update");
}

// The thread that held the mutex ended without unlocking it: the system has freed it, abandoned,
// and the next update takes it.
TEST(WindowsUpdateLock, AHolderThatEndsWithoutUnlockingFreesIt) {
  const std::wstring name =
      L"Local\\zarnu-updater-test-ended-" + std::to_wstring(::GetCurrentProcessId());
  SystemUpdateLock ended([&] { return name; });
  ASSERT_TRUE(on_another_thread([&] { return ended.try_lock(); }));
  SystemUpdateLock next([&] { return name; });
  EXPECT_TRUE(on_another_thread([&] {
    const bool taken = next.try_lock();
    next.unlock();
    return taken;
  }));
}

}  // namespace

}  // namespace zarnu
