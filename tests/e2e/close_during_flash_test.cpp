// Closing the window while bossac erases or writes: the program ends at once, the tool goes on,
// and the watch ends up flashed and reset by it. Runs the demo program as its own process.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>

#include "tests/e2e/demo_process.hpp"
#include "tests/e2e/flash_underway.hpp"

namespace zarnu {

namespace {

using namespace std::chrono_literals;

class CloseDuringFlash : public ::testing::TestWithParam<e2e::FlashPhase> {};

TEST_P(CloseDuringFlash, ProgramEndsAtOnceAndTheToolFinishesTheFlash) {
  e2e::FlashUnderway flash("close-during-flash");
  ASSERT_NO_FATAL_FAILURE(flash.start(false, GetParam()));

  const std::string name = e2e::demo_named_for(flash.temp.path()).filename();
  ASSERT_EQ(std::system((std::string(CLOSE_WINDOW_EXE) + " " + name).c_str()), 0);
  const auto demo_status = e2e::wait_exit(flash.demo.pid, 5s);
  ASSERT_TRUE(demo_status) << "the program did not end when its window was closed";
  flash.demo.reaped = true;
  EXPECT_TRUE(WIFEXITED(*demo_status) && WEXITSTATUS(*demo_status) == 0);
  EXPECT_TRUE(e2e::running(flash.tool.pid)) << "bossac did not outlive the program";

  e2e::expect_finished_flash(flash.watch);
  flash.tool.reaped = true;
}

INSTANTIATE_TEST_SUITE_P(Phases, CloseDuringFlash,
                         ::testing::Values(e2e::FlashPhase::erase, e2e::FlashPhase::write),
                         [](const auto& info) { return e2e::name_of(info.param); });

}  // namespace

}  // namespace zarnu
