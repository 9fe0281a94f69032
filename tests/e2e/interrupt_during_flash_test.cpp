// Ctrl-C or a hang-up in the terminal that started the program, while bossac writes: the signal
// goes to the program's process group, as the terminal sends it to its foreground job. The
// program ends; the tool is not part of that group and finishes the flash.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <optional>
#include <thread>

#include "tests/e2e/demo_process.hpp"
#include "tests/support/temp_dir.hpp"
#include "tests/support/watch_sim_process.hpp"

namespace {

using namespace std::chrono_literals;

class InterruptDuringFlash : public ::testing::TestWithParam<int> {};

TEST_P(InterruptDuringFlash, ProgramEndsAndTheToolFinishesTheFlash) {
  const int signal = GetParam();
  // USB-like latency makes the verify last about ten seconds: time enough for the signal.
  test_support::WatchSimProcess watch({"--reply-delay-ms", "1"});
  const test_support::TempDir temp("interrupt-during-flash");
  const pid_t demo = e2e::start_demo(watch, temp.path(), true);
  ASSERT_GT(demo, 0);
  e2e::KillUnlessReaped demo_guard{demo};

  const std::optional<pid_t> tool = e2e::wait_for_flash_tool(watch);
  ASSERT_TRUE(tool) << "bossac did not start";
  e2e::KillUnlessReaped tool_guard{*tool};  // once the watch is gone, bossac would spin for ever
  std::this_thread::sleep_for(1500ms);      // well into writing and verifying

  ASSERT_EQ(::kill(-demo, signal), 0);
  const auto demo_status = e2e::wait_exit(demo, 5s);
  ASSERT_TRUE(demo_status) << "the program did not end on the signal";
  demo_guard.reaped = true;
  EXPECT_TRUE(WIFSIGNALED(*demo_status) && WTERMSIG(*demo_status) == signal);
  EXPECT_TRUE(e2e::running(*tool)) << "bossac did not outlive the program";

  e2e::expect_finished_flash(watch);
  tool_guard.reaped = true;
}

INSTANTIATE_TEST_SUITE_P(TerminalSignals, InterruptDuringFlash, ::testing::Values(SIGINT, SIGHUP),
                         [](const auto& info) {
                           return info.param == SIGINT ? "Sigint" : "Sighup";
                         });

}  // namespace
