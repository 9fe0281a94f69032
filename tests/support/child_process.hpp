// Child processes of a test.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace zarnu::test_support {

struct SpawnOptions {
  // Where standard output goes, and standard error too if asked; else both are the test's.
  std::optional<int> output;
  bool with_stderr = false;
  // NAME=value entries that replace or add to the test's own environment.
  std::vector<std::string> environment;
  // In a process group of its own, as a shell starts a job.
  bool own_process_group = false;
  // Where standard error goes on its own.
  std::optional<int> errors{};
};

// The environment entry that gives a program a runtime directory of its own, dir, made private
// first: the updater puts its files and its update lock there, away from other tests' programs
// (ctest -j, other checkouts on the machine) and from the user's.
std::string own_runtime_directory(const std::filesystem::path& dir);

// Starts argv (argv[0] is the program's path); throws std::system_error when it cannot.
pid_t spawn_child(const std::vector<std::string>& argv, const SpawnOptions& options = {});

// Waits for the child: its exit status, or 128 + the signal that killed it.
int wait_exit_code(pid_t pid);

struct ProcessResult {
  int exit_code = -1;
  std::string output;  // stdout and stderr together
};

// Runs argv to its end and collects its output; options.output is not used.
ProcessResult run_process(const std::vector<std::string>& argv, const SpawnOptions& options = {});

}  // namespace zarnu::test_support
