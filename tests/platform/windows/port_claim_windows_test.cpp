// The claim on a COM port that keeps a second update away from it, whichever lock the other
// instance found and however it spells the port, and whether it would flash or touch it.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "platform/system_platform.hpp"

namespace zarnu {

namespace {

using namespace std::chrono_literals;

std::wstring lock_name(const wchar_t* which) {
  return std::wstring(L"Local\\zarnu-updater-test-") + which + L"-" +
         std::to_wstring(::GetCurrentProcessId());
}

TEST(WindowsPortClaim, OneUpdateAtATimeClaimsAPortHoweverItIsSpelt) {
  // A port that is not there: the claim does not depend on it.
  const std::string port = "COM" + std::to_string(200 + ::GetCurrentProcessId() % 50);
  SystemUpdateLock first([] { return lock_name(L"first"); });
  SystemUpdateLock second([] { return lock_name(L"second"); });
  ASSERT_TRUE(first.try_lock());
  ASSERT_TRUE(second.try_lock()) << "the locks should not meet";

  ASSERT_TRUE(first.try_claim_port(port));
  EXPECT_FALSE(second.try_claim_port("com" + port.substr(3)));
  EXPECT_THROW(SystemResetSignal().touch(port, 1200, 1s), PortClaimedError);
  EXPECT_EQ(first.held_for_tool().size(), 1u) << "the tool must inherit the claim";

  first.unlock();
  EXPECT_TRUE(second.try_claim_port(port)) << "the claim outlived its update";
  second.unlock();
}

}  // namespace

}  // namespace zarnu
