// How a run ends when the tool falls silent, takes too long, talks too much, leaves a child behind
// or its reader fails: the tool and everything it started are gone once run() is left.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/system_platform.hpp"
#include "tests/platform/fake_tool_script.hpp"
#include "tests/platform/tool_runner_checks.hpp"
#include "tests/support/child_process.hpp"
#include "tests/support/temp_dir.hpp"

namespace zarnu {

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using fake_tool_script::fake_tool;
using fake_tool_script::hex;
using fake_tool_script::Outcome;
using fake_tool_script::run_fake_tool;
using test_support::TempDir;

constexpr auto kForever = "600000";  // ms; far beyond any limit here
constexpr ToolLimits kQuickSilence{300ms};
constexpr ToolLimits kSlowSilence{60s};
constexpr ToolLimits kQuickEnd{.silence_limit = 60s, .time_limit = 1s};
constexpr std::size_t kKeptOutput = 1 << 20;
// Far beyond the runner's own grace periods, far below the slow silence limit: a run that took
// this long waited for the limit, not for the tool.
constexpr auto kPromptly = 20s;

// A process that still runs: present and not a zombie waiting for its parent.
bool running(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(stat, line)) return false;
  const std::size_t state = line.rfind(')') + 2;
  return state < line.size() && line[state] != 'Z' && line[state] != 'X';
}

// A signal takes a moment to end a process; a hang ends the wait all the same.
bool ends_soon(pid_t pid) {
  for (int i = 0; i < 500 && running(pid); ++i) std::this_thread::sleep_for(10ms);
  return !running(pid);
}

// The children of this process, zombies included, by /proc.
std::vector<pid_t> children_of_this_process() {
  std::vector<pid_t> children;
  for (const auto& entry : fs::directory_iterator("/proc")) {
    std::ifstream stat(entry.path() / "stat");
    std::string line;
    if (!std::getline(stat, line)) continue;
    std::istringstream fields(line.substr(line.rfind(')') + 2));
    std::string state;
    pid_t parent = 0;
    if (fields >> state >> parent && parent == ::getpid()) {
      children.push_back(std::stoi(entry.path().filename()));
    }
  }
  return children;
}

bool adopts_orphans() {
  int subreaper = 0;
  ::prctl(PR_GET_CHILD_SUBREAPER, &subreaper);
  return subreaper != 0;
}

// The processes of one script, each of which writes its number to a file of its own; whatever
// still runs at the end of the test is killed, so a failure leaves nothing behind.
class Processes {
 public:
  std::string pid_file(const std::string& name) const { return (dir_.path() / name).string(); }
  std::optional<pid_t> pid(const std::string& name) const {
    std::ifstream in(pid_file(name));
    pid_t pid = 0;
    if (in >> pid) return pid;
    return std::nullopt;
  }
  ~Processes() {
    for (const auto& entry : fs::directory_iterator(dir_.path())) {
      if (const auto number = pid(entry.path().filename())) ::kill(*number, SIGKILL);
    }
  }

 private:
  TempDir dir_;
};

enum class Result { status, silent, too_slow, reader_failed };
// How on_output takes each piece: at once, with a pause (the pipe is full again each time it
// looks), or by throwing.
enum class Reader { quick, slow, failing };

struct StopCase {
  const char* name;
  // The script, given the pid files of the tool and of the child it starts.
  std::vector<std::string> (*script)(const std::string& tool, const std::string& child);
  ToolLimits limits;
  Reader reader = Reader::quick;
  Result expected = Result::status;
  int expected_status = 0;
  std::optional<std::string> expected_output = std::nullopt;  // checked when given
};

Result run_case(const StopCase& c, const Processes& processes, Outcome& outcome) {
  ignore_broken_pipes();  // as the program does at its start
  SystemToolRunner runner;
  const auto argv = fake_tool(c.script(processes.pid_file("tool"), processes.pid_file("child")));
  try {
    outcome.status = runner.run(
        argv,
        [&](std::string_view chunk) {
          if (c.reader == Reader::failing) throw std::logic_error("reader failed");
          if (c.reader == Reader::slow) std::this_thread::sleep_for(20ms);
          // A child that floods the pipe would fill the memory.
          if (outcome.output.size() < kKeptOutput) outcome.output += chunk;
        },
        c.limits);
    return Result::status;
  } catch (const ToolSilentError&) {
    return Result::silent;
  } catch (const ToolTooSlowError&) {
    return Result::too_slow;
  } catch (const std::logic_error&) {
    return Result::reader_failed;
  }
}

using Script = std::vector<std::string>;

// The child sleeps in the tool's group with the pipe open; the tool goes on once it runs.
Script with_child(const std::string& tool, const std::string& child, const Script& then) {
  Script script = {"pid", tool, "child", "4", "pid", child, "sleep", kForever, "await", child};
  script.insert(script.end(), then.begin(), then.end());
  return script;
}

// The child leaves the tool's group and session and lets go of the pipe: neither a stop of the
// group nor the pipe's end reaches it.
Script with_escaped_child(const std::string& tool, const std::string& child, const Script& then) {
  Script script = {"pid", tool,  "child", "6",      "setsid", "close",
                   "pid", child, "sleep", kForever, "await",  child};
  script.insert(script.end(), then.begin(), then.end());
  return script;
}

// The same in a grandchild whose parent ends at once, as a daemon starts: it is an orphan before
// the tool is stopped.
Script with_escaped_grandchild(const std::string& tool, const std::string& child,
                               const Script& then) {
  Script script = {"pid",   tool,  "child", "8",     "child",  "6",     "setsid",
                   "close", "pid", child,   "sleep", kForever, "await", child};
  script.insert(script.end(), then.begin(), then.end());
  return script;
}

// The same table as on Windows; a stopped tool ends by SIGTERM here.
TEST(ToolRunnerStop, EachLimitEndsTheRun) {
  fake_tool_script::expect_each_limit_ends_the_run(-SIGTERM);
}

TEST(ToolRunnerStop, LeavesNoProcessOfTheToolBehind) {
  const StopCase cases[] = {
      {.name = "silent tool",
       .script =
           [](const std::string& tool, const std::string& child) {
             return with_child(tool, child, {"out", hex("bis hier"), "sleep", kForever});
           },
       .limits = kQuickSilence,
       .expected = Result::silent},
      {.name = "silent tool that ignores SIGTERM",
       .script =
           [](const std::string& tool, const std::string& child) {
             return with_child(tool, child, {"ignore", std::to_string(SIGTERM), "sleep", kForever});
           },
       .limits = kQuickSilence,
       .expected = Result::silent},
      {.name = "tool that closed its output and hangs",
       .script =
           [](const std::string& tool, const std::string&) {
             return Script{"pid", tool, "close", "sleep", kForever};
           },
       .limits = kQuickSilence,
       .expected = Result::silent},
      {.name = "tool exited, a child holds the pipe",
       .script =
           [](const std::string& tool, const std::string& child) {
             return with_child(tool, child, {"out", hex("fertig"), "exit", "5"});
           },
       .limits = kSlowSilence,
       .expected_status = 5,
       .expected_output = "fertig"},
      {.name = "tool exited, a child keeps writing",
       .script =
           [](const std::string& tool, const std::string& child) {
             return Script{"pid", tool, "child", "3", "pid", child, "flood", "await", child};
           },
       .limits = kSlowSilence,
       .reader = Reader::slow},
      {.name = "tool exited, a child let go of the pipe and runs on",
       .script =
           [](const std::string& tool, const std::string& child) {
             return Script{"pid", tool,    "child",  "5",     "close", "pid",
                           child, "sleep", kForever, "await", child};
           },
       .limits = kSlowSilence,
       .expected_output = ""},
      {.name = "more output than the limit",
       .script =
           [](const std::string& tool, const std::string& child) {
             return with_child(tool, child, {"line", "100000", "sleep", kForever});
           },
       .limits = ToolLimits{kSlowSilence.silence_limit, 1000},
       .expected_status = -SIGTERM,
       .expected_output = std::string(1000, 'x')},
      {.name = "dripping tool",
       .script =
           [](const std::string& tool, const std::string& child) {
             return with_child(tool, child, {"drip", "100"});
           },
       .limits = kQuickEnd,
       .expected = Result::too_slow},
      {.name = "tool whose output never pauses",
       .script =
           [](const std::string& tool, const std::string& child) {
             return with_child(tool, child, {"line", "20000000"});
           },
       .limits = kQuickEnd,
       .reader = Reader::slow,
       .expected = Result::too_slow},
      {.name = "silent tool, its child in a session of its own",
       .script =
           [](const std::string& tool, const std::string& child) {
             return with_escaped_child(tool, child, {"sleep", kForever});
           },
       .limits = kQuickSilence,
       .expected = Result::silent},
      {.name = "dripping tool, an orphaned grandchild in a session of its own",
       .script =
           [](const std::string& tool, const std::string& child) {
             return with_escaped_grandchild(tool, child, {"drip", "100"});
           },
       .limits = kQuickEnd,
       .expected = Result::too_slow},
      {.name = "more output than the limit, an orphaned grandchild in a session of its own",
       .script =
           [](const std::string& tool, const std::string& child) {
             return with_escaped_grandchild(tool, child, {"line", "100000", "sleep", kForever});
           },
       .limits = ToolLimits{kSlowSilence.silence_limit, 1000},
       .expected_status = -SIGTERM},
      {.name = "tool exited, its child in a session of its own runs on",
       .script =
           [](const std::string& tool, const std::string& child) {
             return with_escaped_child(tool, child, {"out", hex("fertig"), "exit", "0"});
           },
       .limits = kSlowSilence,
       .expected_output = "fertig"},
      {.name = "reader fails at the first piece",
       .script =
           [](const std::string& tool, const std::string& child) {
             return with_child(tool, child,
                               {"out", hex("x"), "line", "4194304", "sleep", kForever});
           },
       .limits = kSlowSilence,
       .reader = Reader::failing,
       .expected = Result::reader_failed},
  };
  for (const StopCase& c : cases) {
    SCOPED_TRACE(c.name);
    const Processes processes;
    Outcome outcome;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(run_case(c, processes, outcome), c.expected);
    EXPECT_LT(std::chrono::steady_clock::now() - start, kPromptly);
    if (c.expected == Result::status) {
      EXPECT_EQ(outcome.status, c.expected_status);
    }
    if (c.expected_output) {
      EXPECT_EQ(outcome.output, *c.expected_output);
    }
    const std::optional<pid_t> tool = processes.pid("tool");
    ASSERT_TRUE(tool);
    // Reaped by the runner itself: no zombie, at once.
    EXPECT_FALSE(fs::exists("/proc/" + std::to_string(*tool)));
    if (const std::optional<pid_t> child = processes.pid("child")) {
      EXPECT_TRUE(ends_soon(*child)) << "the tool's child still runs";
    }
    // What came to this process as an orphan was reaped; later orphans go elsewhere again.
    EXPECT_EQ(children_of_this_process(), std::vector<pid_t>{});
    EXPECT_FALSE(adopts_orphans());
  }
}

// Children that this process had before the run are its own, whether they still run or have
// ended and wait for their parent: the run neither kills nor reaps them.
TEST(ToolRunnerStop, LeavesTheProgramsOwnChildrenAlone) {
  const pid_t sleeping =
      test_support::spawn_child({fake_tool_script::fake_tool_path(), "sleep", kForever});
  const pid_t ended = test_support::spawn_child({fake_tool_script::fake_tool_path(), "exit", "7"});
  const Processes processes;
  const Outcome outcome = run_fake_tool(
      with_escaped_grandchild(processes.pid_file("tool"), processes.pid_file("child"), {}));
  EXPECT_EQ(outcome.status, 0);
  EXPECT_TRUE(running(sleeping));
  EXPECT_EQ(test_support::wait_exit_code(ended), 7);
  ::kill(sleeping, SIGKILL);
  test_support::wait_exit_code(sleeping);
}

// A process below one of the program's own children, orphaned by it while the tool runs, comes to
// this process as the tool's orphans do; it is the program's all the same, and is left alone.
TEST(ToolRunnerStop, LeavesAnOrphanOfTheProgramsOwnChildAlone) {
  const Processes processes;
  const std::string started = processes.pid_file("started");
  const std::string adopted = processes.pid_file("adopted");
  const pid_t own_child = test_support::spawn_child(
      {fake_tool_script::fake_tool_path(), "child", "7", "setsid", "pid",
       processes.pid_file("orphan"), "adopted", adopted, "sleep", kForever, "await", started});
  for (int i = 0; i < 1000 && !processes.pid("orphan"); ++i) std::this_thread::sleep_for(10ms);
  const std::optional<pid_t> orphan = processes.pid("orphan");
  ASSERT_TRUE(orphan);

  const Outcome outcome = run_fake_tool({"touch", started, "await", adopted});
  EXPECT_EQ(outcome.status, 0);
  EXPECT_TRUE(running(*orphan));
  EXPECT_EQ(test_support::wait_exit_code(own_child), 0);
  ::kill(*orphan, SIGKILL);
  ::waitpid(*orphan, nullptr, 0);
}

// Each gap is well below the limit, the whole run well above it.
TEST(ToolRunnerStop, SilenceCountsFromTheLastOutput) {
  std::vector<std::string> script;
  for (int i = 0; i < 10; ++i) script.insert(script.end(), {"out", hex("."), "sleep", "200"});
  const Outcome outcome = run_fake_tool(script, ToolLimits{1500ms});
  EXPECT_EQ(outcome.status, 0);
  EXPECT_EQ(outcome.output, "..........");
}

TEST(ToolRunnerStop, ToolLeadsAProcessGroupOfItsOwn) {
  const std::string output = run_fake_tool({"group"}).output;
  const std::size_t blank = output.find(' ');
  ASSERT_NE(blank, std::string::npos) << output;
  const pid_t tool = std::stoi(output.substr(0, blank));
  const pid_t group = std::stoi(output.substr(blank + 1));
  EXPECT_EQ(group, tool);
  EXPECT_NE(group, ::getpgrp());
}

}  // namespace

}  // namespace zarnu
