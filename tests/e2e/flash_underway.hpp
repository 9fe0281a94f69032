// The demo flashing the simulated watch as a process of its own, its bossac erasing or writing:
// the moment at which the tests end the program. What still runs at the end is killed.
#pragma once

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/types.h>

#include <optional>
#include <string>
#include <thread>

#include "tests/e2e/demo_process.hpp"
#include "tests/support/temp_dir.hpp"
#include "tests/support/watch_sim_process.hpp"

namespace zarnu::e2e {

// Where the flash stands when the program is ended.
enum class FlashPhase { erase, write };

inline const char* name_of(FlashPhase phase) {
  return phase == FlashPhase::erase ? "Erase" : "Write";
}

struct FlashUnderway {
  explicit FlashUnderway(const std::string& temp_prefix) : temp(temp_prefix) {}
  // The tool holds the port's claim for as long as it lives: gone before the next test, whose
  // simulator may get the same pseudo-terminal number.
  ~FlashUnderway() {
    if (tool.pid <= 0) return;
    ::kill(tool.pid, SIGKILL);
    for (int i = 0; i < 500 && running(tool.pid); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }

  // Starts the demo (in a process group of its own when asked) and returns 1 s into the erase or
  // into the writing; call it inside ASSERT_NO_FATAL_FAILURE.
  void start(bool own_group, FlashPhase phase) {
    demo.pid = start_demo(watch, temp.path(), own_group);
    ASSERT_GT(demo.pid, 0);
    const std::optional<pid_t> found = wait_for_flash_tool(watch);
    ASSERT_TRUE(found) << "bossac did not start";
    tool.pid = *found;
    const char* step = phase == FlashPhase::erase ? "ERASE" : "WRITE";
    ASSERT_FALSE(watch.wait_for(step, 30s).empty()) << "bossac did not reach " << step;
    std::this_thread::sleep_for(1s);
  }

  // A slow erase (3 s: bossac waits 5 s at most) and slow writes (about 4 s), and USB-like latency
  // that makes the verify last about ten seconds: time enough to act during each.
  test_support::WatchSimProcess watch{
      {"--reply-delay-ms", "1", "--erase-delay-ms", "3000", "--write-delay-ms", "100"}};
  test_support::TempDir temp;
  KillUnlessReaped demo{0};
  KillUnlessReaped tool{0};  // once the watch is gone, bossac would spin for ever
};

}  // namespace zarnu::e2e
