// The demo flashing the simulated watch as a process of its own, its bossac well into writing and
// verifying: the moment at which the tests end the program. What still runs at the end is killed.
#pragma once

#include <gtest/gtest.h>
#include <sys/types.h>

#include <optional>
#include <string>
#include <thread>

#include "tests/e2e/demo_process.hpp"
#include "tests/support/temp_dir.hpp"
#include "tests/support/watch_sim_process.hpp"

namespace e2e {

struct FlashUnderway {
  explicit FlashUnderway(const std::string& temp_prefix) : temp(temp_prefix) {}

  // Starts the demo (in a process group of its own when asked) and returns once its bossac has
  // written for a while; call it inside ASSERT_NO_FATAL_FAILURE.
  void start(bool own_group) {
    demo.pid = start_demo(watch, temp.path(), own_group);
    ASSERT_GT(demo.pid, 0);
    const std::optional<pid_t> found = wait_for_flash_tool(watch);
    ASSERT_TRUE(found) << "bossac did not start";
    tool.pid = *found;
    std::this_thread::sleep_for(1500ms);
  }

  // USB-like latency makes the verify last about ten seconds: time enough to act during it.
  test_support::WatchSimProcess watch{{"--reply-delay-ms", "1"}};
  test_support::TempDir temp;
  KillUnlessReaped demo{0};
  KillUnlessReaped tool{0};  // once the watch is gone, bossac would spin for ever
};

}  // namespace e2e
