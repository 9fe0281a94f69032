// Closing the window while bossac writes: the program ends at once, the tool goes on, and the
// watch ends up flashed and reset. Runs the demo program as its own process.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <thread>

#include "tests/support/watch_sim_process.hpp"

namespace {

using namespace std::chrono_literals;
using test_support::read_file;

// The process whose command line holds the given word, if one runs.
std::optional<int> find_process_with(const std::string& word) {
  for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
    const std::string name = entry.path().filename();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::string cmdline = read_file(entry.path() / "cmdline");
    std::replace(cmdline.begin(), cmdline.end(), '\0', ' ');
    if (cmdline.find(word) != std::string::npos) return std::stoi(name);
  }
  return std::nullopt;
}

// Kills the process at the end of the test unless it was reaped: a failed test leaves nothing.
struct KillUnlessReaped {
  int pid;
  bool reaped = false;
  ~KillUnlessReaped() {
    if (!reaped && pid > 0) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
  }
};

// Exit status of pid if it ends within limit.
std::optional<int> wait_exit(int pid, std::chrono::milliseconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  do {
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == pid) return status;
    std::this_thread::sleep_for(10ms);
  } while (std::chrono::steady_clock::now() < end);
  return std::nullopt;
}

TEST(CloseDuringFlash, ProgramEndsAtOnceAndTheToolFinishesTheFlash) {
  // USB-like latency makes the verify last about ten seconds: time enough to close the window.
  test_support::WatchSimProcess watch({"--reply-delay-ms", "1"});
  const int demo = test_support::spawn_child(
      {DEMO_EXE, "--ports-file", watch.ports_file().string(), "--autostart"});
  ASSERT_GT(demo, 0);
  KillUnlessReaped demo_guard{demo};

  const std::string loader = watch.wait_for("LOADER", 30s);
  ASSERT_FALSE(loader.empty()) << "the watch never entered its loader";
  const std::string port_word = "--port=" + loader;
  std::optional<int> tool;
  for (int i = 0; i < 1000 && !tool; ++i) {
    tool = find_process_with(port_word);
    std::this_thread::sleep_for(10ms);
  }
  ASSERT_TRUE(tool) << "bossac did not start";
  KillUnlessReaped tool_guard{*tool};   // once the watch is gone, bossac would spin for ever
  std::this_thread::sleep_for(1500ms);  // well into writing and verifying

  ASSERT_EQ(std::system((std::string(CLOSE_WINDOW_EXE) + " zarnu-updater-demo").c_str()), 0);
  const auto demo_status = wait_exit(demo, 5s);
  ASSERT_TRUE(demo_status) << "the program did not end when its window was closed";
  demo_guard.reaped = true;
  EXPECT_TRUE(WIFEXITED(*demo_status) && WEXITSTATUS(*demo_status) == 0);
  EXPECT_EQ(kill(*tool, 0), 0) << "bossac did not outlive the program";

  ASSERT_FALSE(watch.wait_for("RESET", 60s).empty()) << "the flash was not finished";
  tool_guard.reaped = true;
  watch.stop();
  const std::string flash = read_file(watch.dump_file());
  const std::string firmware = read_file(SAMPLE_FIRMWARE_BIN);
  ASSERT_GE(flash.size(), 0x2000 + firmware.size());
  EXPECT_TRUE(flash.compare(0x2000, firmware.size(), firmware) == 0);
}

}  // namespace
