/*
 * Runs a scripted child program through the tool runner and checks what comes back: the output
 * bytes, the exit status, the error when a program cannot start, and the descriptors, signals and
 * surroundings the child begins with. A script is a list of action words; its Outcome carries the
 * collected output and the status. One test calls SystemToolRunner directly, because it has to act
 * while the child still runs. The signal mask, standard input, variable and working directory that
 * tests change are put back before the outcome is checked.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/system_platform.hpp"
#include "tests/platform/fake_tool_script.hpp"
#include "tests/support/temp_dir.hpp"

namespace zarnu {

namespace {

namespace fs = std::filesystem;

using fake_tool_script::fake_tool;
using fake_tool_script::hex;
using fake_tool_script::kNoLimits;
using fake_tool_script::Outcome;
using fake_tool_script::run_fake_tool;
using test_support::TempDir;

TEST(ToolRunner, OutputArrivesExactlyAsWritten) {
  fake_tool_script::expect_output_arrives_exactly();
}

TEST(ToolRunner, StandardErrorAndOutputShareOnePipe) {
  // With a pipe for each stream a reader could not tell that "zwei" was written between "eins" and
  // "drei".
  const Outcome outcome =
      run_fake_tool({"out", hex("eins\n"), "err", hex("zwei\n"), "out", hex("drei\n")});
  EXPECT_EQ(outcome.output, "eins\nzwei\ndrei\n");
}

// The tool only goes on once the test has seen its first piece: a runner that held the output
// back until the end would leave it waiting (it then gives up with status 3).
TEST(ToolRunner, HandsEachChunkOnAsItArrives) {
  const TempDir dir;
  const fs::path seen = dir.path() / "seen";
  SystemToolRunner runner;
  std::string output;
  const int status = runner.run(
      fake_tool({"out", hex("erst"), "await", seen.string(), "out", hex("dann")}),
      [&](std::string_view chunk) {
        output += chunk;
        // Creating the empty file is what the tool's await action waits for. The callback runs
        // again for later output, where creating it once more changes nothing.
        std::ofstream{seen};
      },
      kNoLimits);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(output, "erstdann");
}

TEST(ToolRunner, ReturnsExitStatusOrNegativeSignalNumber) {
  // An end by signal n is reported as -n, so SIGKILL (9) gives -9 and cannot be mistaken for an
  // exit code, which is never negative.
  const struct {
    std::vector<std::string> actions;
    int expected;
  } cases[] = {
      {{"exit", "0"}, 0},
      {{"exit", "1"}, 1},
      {{"out", hex("x"), "exit", "2"}, 2},
      {{"kill", std::to_string(SIGKILL)}, -SIGKILL},
      {{"kill", std::to_string(SIGSEGV)}, -SIGSEGV},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.actions[1]);
    EXPECT_EQ(run_fake_tool(c.actions).status, c.expected);
  }
}

TEST(ToolRunner, ProgramThatCannotBeStartedThrowsWithItsPathInGerman) {
  const TempDir dir;
  // The stream creates the file without an execute bit, so the start fails on permission, for root
  // too.
  const fs::path not_executable = dir.path() / "bossac";
  std::ofstream{not_executable} << "kein Programm";
  const struct {
    std::string path;
    std::string reason;
  } cases[] = {{(dir.path() / "fehlt").string(), "nicht vorhanden"},
               {not_executable.string(), "Zugriff verweigert"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(fake_tool_script::start_error(c.path),
              c.path + " lässt sich nicht starten: " + c.reason);
  }
}

TEST(ToolRunner, ChildHasOnlyTheStandardDescriptors) {
  // As another thread might leave one open across the start.
  const int inheritable = ::open("/dev/null", O_RDONLY);
  // 0 to 2 belong to the child anyway, so only a number from 3 up can show a leak. Opened without
  // O_CLOEXEC, it would survive into the child by itself.
  ASSERT_GE(inheritable, 3);
  const Outcome outcome = run_fake_tool({"fds"});
  ::close(inheritable);
  EXPECT_EQ(outcome.output, "0 1 2 ");
}

std::uint64_t signal_set(const std::string& status, const std::string& field) {
  // The mask is 16 hex digits after the name, a colon and a tab: for "SigBlk" they begin 8
  // characters after the match.
  const std::size_t at = status.find(field + ":\t");
  if (at == std::string::npos) throw std::runtime_error("no " + field + " in " + status);
  return std::stoull(status.substr(at + field.size() + 2, 16), nullptr, 16);
}

// The program ignores SIGPIPE at its start; the tool must keep that, and start with no signal
// blocked whatever the worker thread blocks.
TEST(ToolRunner, ChildStartsWithNoBlockedSignalsAndIgnoresSigpipe) {
  ignore_broken_pipes();
  sigset_t blocked, previous;
  sigemptyset(&blocked);
  sigaddset(&blocked, SIGUSR1);
  sigaddset(&blocked, SIGTERM);
  ASSERT_EQ(::pthread_sigmask(SIG_BLOCK, &blocked, &previous), 0);
  const Outcome outcome = run_fake_tool({"status"});
  ::pthread_sigmask(SIG_SETMASK, &previous, nullptr);

  EXPECT_EQ(signal_set(outcome.output, "SigBlk"), 0u) << outcome.output;
  // Signal n is bit n - 1 of the mask: SIGPIPE (13) is bit 12, 0x1000.
  EXPECT_NE(signal_set(outcome.output, "SigIgn") & (std::uint64_t{1} << (SIGPIPE - 1)), 0u)
      << outcome.output;
}

TEST(ToolRunner, ChildInheritsStandardInputEnvironmentAndDirectory) {
  const TempDir dir;
  const fs::path input = dir.path() / "input";
  std::ofstream{input} << "von stdin";
  const int input_fd = ::open(input.c_str(), O_RDONLY);
  // Keeps the real standard input open while descriptor 0 stands for the file.
  const int saved_stdin = ::dup(STDIN_FILENO);
  ::dup2(input_fd, STDIN_FILENO);
  ::setenv("FAKE_TOOL_PROBE", "Wert mit Leerzeichen", 1);
  const fs::path saved_cwd = fs::current_path();
  fs::current_path(dir.path());

  const Outcome outcome =
      run_fake_tool({"stdin", "out", hex("|"), "env", "FAKE_TOOL_PROBE", "out", hex("|"), "cwd"});

  fs::current_path(saved_cwd);
  ::unsetenv("FAKE_TOOL_PROBE");
  ::dup2(saved_stdin, STDIN_FILENO);
  ::close(saved_stdin);
  ::close(input_fd);
  EXPECT_EQ(outcome.output, "von stdin|Wert mit Leerzeichen|" + fs::canonical(dir.path()).string());
}

}  // namespace

}  // namespace zarnu
