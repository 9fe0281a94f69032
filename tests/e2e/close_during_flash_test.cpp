// Closing the window while bossac writes: the program ends at once, the tool goes on, and the
// watch ends up flashed and reset. Runs the demo program as its own process.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <thread>

#include "tests/e2e/demo_process.hpp"
#include "tests/support/temp_dir.hpp"
#include "tests/support/watch_sim_process.hpp"

namespace {

using namespace std::chrono_literals;

TEST(CloseDuringFlash, ProgramEndsAtOnceAndTheToolFinishesTheFlash) {
  // USB-like latency makes the verify last about ten seconds: time enough to close the window.
  test_support::WatchSimProcess watch({"--reply-delay-ms", "1"});
  const test_support::TempDir temp("close-during-flash");
  const pid_t demo = e2e::start_demo(watch, temp.path(), false);
  ASSERT_GT(demo, 0);
  e2e::KillUnlessReaped demo_guard{demo};

  const std::optional<pid_t> tool = e2e::wait_for_flash_tool(watch);
  ASSERT_TRUE(tool) << "bossac did not start";
  e2e::KillUnlessReaped tool_guard{*tool};  // once the watch is gone, bossac would spin for ever
  std::this_thread::sleep_for(1500ms);      // well into writing and verifying

  const std::string name = e2e::demo_named_for(temp.path()).filename();
  ASSERT_EQ(std::system((std::string(CLOSE_WINDOW_EXE) + " " + name).c_str()), 0);
  const auto demo_status = e2e::wait_exit(demo, 5s);
  ASSERT_TRUE(demo_status) << "the program did not end when its window was closed";
  demo_guard.reaped = true;
  EXPECT_TRUE(WIFEXITED(*demo_status) && WEXITSTATUS(*demo_status) == 0);
  EXPECT_TRUE(e2e::running(*tool)) << "bossac did not outlive the program";

  e2e::expect_finished_flash(watch);
  tool_guard.reaped = true;
}

}  // namespace
