// The demo updater as a process of its own, flashing the simulated watch, and the bossac it starts.
#pragma once

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/child_process.hpp"
#include "tests/support/watch_sim_process.hpp"

namespace zarnu::e2e {

using namespace std::chrono_literals;

// Kills the process at the end of the test unless it was reaped: a failed test leaves nothing.
struct KillUnlessReaped {
  pid_t pid;
  bool reaped = false;
  ~KillUnlessReaped() {
    if (!reaped && pid > 0) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, nullptr, 0);
    }
  }
};

// The demo under a name of this test's own, a link in temp: Tk names the window's application
// after it, and the tests on the shared display close windows by that name.
inline std::filesystem::path demo_named_for(const std::filesystem::path& temp) {
  const std::filesystem::path link = temp / ("demo-" + std::to_string(::getpid()));
  if (!std::filesystem::exists(std::filesystem::symlink_status(link))) {
    std::filesystem::create_symlink(DEMO_EXE, link);
  }
  return link;
}

// The environment of a demo of temp's: temp as its temp directory and temp/run as its runtime
// directory, where its files and its update lock go, away from the other tests'.
inline std::vector<std::string> demo_environment(const std::filesystem::path& temp) {
  return {"TMPDIR=" + temp.string(), test_support::own_runtime_directory(temp / "run")};
}

// The demo with --autostart against the watch, in temp's environment. In a process group of its
// own when asked, as a shell starts a job.
inline pid_t start_demo(const test_support::WatchSimProcess& watch,
                        const std::filesystem::path& temp, bool own_group = false) {
  test_support::SpawnOptions options;
  options.own_process_group = own_group;
  options.environment = demo_environment(temp);
  return test_support::spawn_child(
      {demo_named_for(temp).string(), "--ports-file", watch.ports_file().string(), "--autostart"},
      options);
}

// What /proc holds for a process, or none once the process has gone (a read then fails with
// ESRCH, which the stream reports by throwing).
inline std::optional<std::string> read_proc_file(const std::filesystem::path& path) {
  try {
    return test_support::read_file(path);
  } catch (const std::ios_base::failure&) {
    return std::nullopt;
  }
}

// The process whose command line holds the given word, if one runs.
inline std::optional<pid_t> find_process_with(const std::string& word) {
  for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
    const std::string name = entry.path().filename();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::string cmdline = read_proc_file(entry.path() / "cmdline").value_or("");
    std::replace(cmdline.begin(), cmdline.end(), '\0', ' ');
    if (cmdline.find(word) != std::string::npos) return std::stoi(name);
  }
  return std::nullopt;
}

// The bossac that flashes the watch's loader, once the watch has entered it.
inline std::optional<pid_t> wait_for_flash_tool(test_support::WatchSimProcess& watch) {
  const std::string loader = watch.wait_for("LOADER", 30s);
  if (loader.empty()) return std::nullopt;
  const std::string port_word = "--port=" + loader;
  std::optional<pid_t> tool;
  // Up to 30 s: on a loaded machine the help, the 5 s of the restart and the search take long.
  for (int i = 0; i < 3000 && !tool; ++i) {
    tool = find_process_with(port_word);
    std::this_thread::sleep_for(10ms);
  }
  return tool;
}

// A process that still runs: present and not a zombie waiting to be reaped.
inline bool running(pid_t pid) {
  const std::string stat = read_proc_file("/proc/" + std::to_string(pid) + "/stat").value_or("");
  const std::size_t state = stat.rfind(')') + 2;
  return state < stat.size() && stat[state] != 'Z' && stat[state] != 'X';
}

// Status of pid if it ends within limit.
inline std::optional<int> wait_exit(pid_t pid, std::chrono::milliseconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  do {
    int status = 0;
    if (::waitpid(pid, &status, WNOHANG) == pid) return status;
    std::this_thread::sleep_for(10ms);
  } while (std::chrono::steady_clock::now() < end);
  return std::nullopt;
}

// The simulator has reset the chip after the flash; its dump holds the firmware behind the loader.
inline void expect_finished_flash(test_support::WatchSimProcess& watch) {
  ASSERT_FALSE(watch.wait_for("RESET", 60s).empty()) << "the flash was not finished";
  watch.stop();
  const std::string flash = test_support::read_file(watch.dump_file());
  const std::string firmware = test_support::read_file(SAMPLE_FIRMWARE_BIN);
  ASSERT_GE(flash.size(), 0x2000 + firmware.size());
  EXPECT_TRUE(flash.compare(0x2000, firmware.size(), firmware) == 0);
}

}  // namespace zarnu::e2e
