// Ctrl-C or a hang-up in the terminal that started the program, while bossac writes: the signal
// goes to the program's process group, as the terminal sends it to its foreground job. The
// program ends; the tool is not part of that group and finishes the flash.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include "tests/e2e/demo_process.hpp"
#include "tests/e2e/flash_underway.hpp"

namespace {

using namespace std::chrono_literals;

class InterruptDuringFlash : public ::testing::TestWithParam<int> {};

TEST_P(InterruptDuringFlash, ProgramEndsAndTheToolFinishesTheFlash) {
  const int signal = GetParam();
  e2e::FlashUnderway flash("interrupt-during-flash");
  ASSERT_NO_FATAL_FAILURE(flash.start(true));

  ASSERT_EQ(::kill(-flash.demo.pid, signal), 0);
  const auto demo_status = e2e::wait_exit(flash.demo.pid, 5s);
  ASSERT_TRUE(demo_status) << "the program did not end on the signal";
  flash.demo.reaped = true;
  EXPECT_TRUE(WIFSIGNALED(*demo_status) && WTERMSIG(*demo_status) == signal);
  EXPECT_TRUE(e2e::running(flash.tool.pid)) << "bossac did not outlive the program";

  e2e::expect_finished_flash(flash.watch);
  flash.tool.reaped = true;
}

INSTANTIATE_TEST_SUITE_P(TerminalSignals, InterruptDuringFlash, ::testing::Values(SIGINT, SIGHUP),
                         [](const auto& info) {
                           return info.param == SIGINT ? "Sigint" : "Sighup";
                         });

}  // namespace
