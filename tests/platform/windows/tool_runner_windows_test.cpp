#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/path_text.hpp"
#include "platform/program_directory.hpp"
#include "platform/system_platform.hpp"
#include "platform/unique_handle.hpp"
#include "tests/platform/command_line_cases.hpp"
#include "tests/platform/fake_tool_script.hpp"
#include "tests/platform/tool_runner_checks.hpp"
#include "tests/platform/windows/start_program.hpp"
#include "tests/support/temp_dir.hpp"

namespace zarnu {

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using fake_tool_script::fake_tool;
using fake_tool_script::hex;
using fake_tool_script::kNoLimits;
using fake_tool_script::Outcome;
using fake_tool_script::run_fake_tool;
using test_support::TempDir;

// Whether the process with the id that the fake tool printed first has ended (or ends soon).
bool process_ends(const std::string& output) {
  const DWORD pid = static_cast<DWORD>(std::stoul(output));
  const UniqueHandle process(::OpenProcess(SYNCHRONIZE, FALSE, pid));
  return !process.valid() || ::WaitForSingleObject(process.get(), 10000) == WAIT_OBJECT_0;
}

TEST(WindowsToolRunner, OutputArrivesExactlyAsWritten) {
  fake_tool_script::expect_output_arrives_exactly();
}

TEST(WindowsToolRunner, StandardErrorAndOutputShareOnePipe) {
  const Outcome outcome = run_fake_tool(
      {"out", hex("eins\n"), "err", hex("zwei\n"), "sleep", "50", "err", hex("drei\n")});
  EXPECT_EQ(outcome.output, "eins\nzwei\ndrei\n");
}

TEST(WindowsToolRunner, ReturnsTheExitCode) {
  const struct {
    const char* code;
    int expected;
  } cases[] = {
      {"0", 0},
      {"1", 1},
      {"2", 2},
      {"3221225477", static_cast<int>(0xC0000005u)},  // an access violation
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(run_fake_tool({"out", hex("x"), "exit", c.code}).status, c.expected);
  }
}

std::vector<std::string> parsed_arguments(const std::string& output) {
  std::vector<std::string> arguments;
  std::size_t start = 0;
  for (std::size_t end; (end = output.find('\n', start)) != std::string::npos; start = end + 1) {
    std::string bytes;
    for (std::size_t i = start; i + 1 < end; i += 2) {
      bytes.push_back(static_cast<char>(std::stoi(output.substr(i, 2), nullptr, 16)));
    }
    arguments.push_back(bytes);
  }
  return arguments;
}

// What the child's C runtime makes of each command line is what it was given.
TEST(WindowsToolRunner, ChildReceivesTheArgumentVectorUnchanged) {
  for (const CommandLineCase& c : kCommandLineCases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> actions{"args"};
    actions.insert(actions.end(), c.argv.begin() + 1, c.argv.end());
    const Outcome outcome = run_fake_tool(actions);
    EXPECT_EQ(parsed_arguments(outcome.output),
              std::vector<std::string>(c.argv.begin() + 1, c.argv.end()));
  }
}

TEST(WindowsToolRunner, ProgramThatCannotBeStartedThrowsWithItsPath) {
  const TempDir dir;
  const fs::path not_a_program = dir.path() / "bossac.exe";
  std::FILE* file = _wfopen(not_a_program.c_str(), L"wb");
  std::fputs("kein Programm", file);
  std::fclose(file);
  const std::string cases[] = {(dir.path() / "fehlt.exe").string(), not_a_program.string(),
                               (dir.path() / "Ordner mit Leerzeichen" / "bossac.exe").string()};
  for (const std::string& path : cases) {
    SCOPED_TRACE(path);
    const std::optional<std::string> error = fake_tool_script::start_error(path);
    EXPECT_TRUE(error) << "no exception";
    EXPECT_TRUE(error.value_or("").starts_with(path + " lässt sich nicht starten: "))
        << error.value_or("");
  }
}

// The application path is taken as it is: a program of the same name on the search path or in
// the working directory is never run instead.
TEST(WindowsToolRunner, RunsOnlyTheProgramAtTheGivenPath) {
  SystemToolRunner runner;
  EXPECT_THROW(runner.run(
                   {"cmd.exe", "/c", "echo", "x"}, [](std::string_view) {}, kNoLimits),
               std::runtime_error);
}

TEST(WindowsToolRunner, ChildInheritsNoHandleButThePipe) {
  const TempDir dir;
  const fs::path file = dir.path() / "geerbt";
  SECURITY_ATTRIBUTES inheritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  UniqueHandle handle(::CreateFileW(file.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inheritable,
                                    CREATE_ALWAYS, 0, nullptr));
  ASSERT_TRUE(handle.valid());
  const auto number = std::to_string(reinterpret_cast<std::uintptr_t>(handle.get()));
  run_fake_tool({"handle", number});
  handle.reset();
  EXPECT_EQ(fs::file_size(file), 0u);
}

TEST(WindowsToolRunner, ChildInheritsTheHandlesItIsGiven) {
  const TempDir dir;
  const fs::path file = dir.path() / "geerbt";
  // Not inheritable of itself: the runner makes it so for this child alone.
  UniqueHandle handle(::CreateFileW(file.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                    CREATE_ALWAYS, 0, nullptr));
  ASSERT_TRUE(handle.valid());
  const auto number = std::to_string(reinterpret_cast<std::uintptr_t>(handle.get()));
  ToolLimits limits{60s};
  limits.inherited = {InheritedFile{::HandleToLong(handle.get()), -1}};
  const Outcome outcome = run_fake_tool({"handle", number}, limits);
  EXPECT_EQ(outcome.output, "ok");
  handle.reset();
  EXPECT_EQ(fs::file_size(file), 1u);
}

// The same table as on Linux; a stopped tool's exit code is 1 here.
TEST(WindowsToolRunner, EachLimitEndsTheRun) {
  fake_tool_script::expect_each_limit_ends_the_run(1);
}

TEST(WindowsToolRunner, SilentToolIsStoppedAndReported) {
  SystemToolRunner runner;
  std::string output;
  try {
    runner.run(
        fake_tool({"pid", "sleep", "60000", "out", hex("zu spät")}),
        [&](std::string_view chunk) { output += chunk; }, ToolLimits{300ms});
    ADD_FAILURE() << "no exception";
  } catch (const ToolSilentError& error) {
    EXPECT_TRUE(
        std::string(error.what()).ends_with(" hat 1 s lang nichts ausgegeben und wurde beendet"))
        << error.what();
  }
  EXPECT_TRUE(process_ends(output));
}

// Closing its output is no way to escape the limit: a tool that then hangs is stopped all the same.
// Under Wine the pipe stays open after the tool's close (another holder keeps it), so there the
// silence limit stops the tool either way; on Windows this is the wait after the output's end.
TEST(WindowsToolRunner, ToolThatClosedItsOutputAndHangsIsStopped) {
  SystemToolRunner runner;
  std::string output;
  EXPECT_THROW(runner.run(
                   fake_tool({"pid", "close", "sleep", "60000"}),
                   [&](std::string_view chunk) { output += chunk; }, ToolLimits{300ms}),
               ToolSilentError);
  EXPECT_TRUE(process_ends(output));
}

// A tool that prints now and then is never silent, nor is one whose output never pauses; their
// time runs out all the same.
TEST(WindowsToolRunner, ToolThatTakesTooLongIsStoppedAndReported) {
  const struct {
    const char* name;
    std::vector<std::string> actions;
    bool slow_reader;
  } cases[] = {
      {"dripping", {"pid", "drip", "100"}, false},
      {"never pausing", {"pid", "line", "20000000"}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SystemToolRunner runner;
    std::string output;
    try {
      runner.run(
          fake_tool(c.actions),
          [&](std::string_view chunk) {
            if (c.slow_reader) std::this_thread::sleep_for(20ms);
            if (output.size() < 100) output += chunk;
          },
          ToolLimits{.silence_limit = 60s, .time_limit = 1s});
      ADD_FAILURE() << "no exception";
    } catch (const ToolTooSlowError& error) {
      EXPECT_TRUE(
          std::string(error.what()).ends_with(" war nach 1 s nicht fertig und wurde beendet"))
          << error.what();
    }
    EXPECT_TRUE(process_ends(output));
  }
}

// A child that the tool started detached, in a process group of its own and asking to leave the
// job, ends with the run however the run ends.
TEST(WindowsToolRunner, DetachedChildEndsWithTheRun) {
  const std::vector<std::string> detached_sleep{"detach", "2", "sleep", "60000"};
  const struct {
    const char* name;
    std::vector<std::string> then;
    ToolLimits limits;
  } cases[] = {
      {"silent tool", {"sleep", "60000"}, ToolLimits{300ms}},
      {"dripping tool", {"drip", "100"}, ToolLimits{.silence_limit = 60s, .time_limit = 1s}},
      {"more output than the limit", {"line", "100000", "sleep", "60000"}, ToolLimits{60s, 4096}},
      {"tool that exits", {}, kNoLimits},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> actions = detached_sleep;
    actions.insert(actions.end(), c.then.begin(), c.then.end());
    SystemToolRunner runner;
    std::string output;
    try {
      runner.run(
          fake_tool(actions), [&](std::string_view chunk) { output += chunk; }, c.limits);
    } catch (const std::runtime_error&) {
      // Stopped at a limit: how the run ended is told by the tests above.
    }
    EXPECT_TRUE(process_ends(output)) << output.substr(0, 100);
  }
}

TEST(WindowsToolRunner, OutputLimitStopsTheToolAndCutsItsOutput) {
  const Outcome outcome =
      run_fake_tool({"line", "100000", "sleep", "60000"}, ToolLimits{60s, 4096});
  EXPECT_EQ(outcome.output, std::string(4096, 'x'));
  EXPECT_NE(outcome.status, 0);
}

// A program that the tool started keeps the pipe open after the tool has ended; the run does not
// wait for it longer than a moment, and stops it.
TEST(WindowsToolRunner, WhatTheToolStartedIsStoppedOnceTheToolHasEnded) {
  for (const char* holder : {"sleep", "flood"}) {
    SCOPED_TRACE(holder);
    std::vector<std::string> actions{"spawn", holder};
    if (holder == std::string("sleep")) actions.push_back("60000");
    const Outcome outcome = run_fake_tool(actions);
    EXPECT_EQ(outcome.status, 0);
    EXPECT_TRUE(process_ends(outcome.output)) << outcome.output.substr(0, 100);
  }
}

// The program ends when its window is closed; a flash that runs must go on to its end.
TEST(WindowsToolRunner, ToolOutlivesTheProgramThatStartedIt) {
  const TempDir dir;
  const fs::path finished = dir.path() / "finished";
  std::wstring line = L"runner_host_windows.exe";
  for (const std::string& arg :
       fake_tool({"out", hex("x"), "sleep", "2000", "touch", finished.string()})) {
    line += L" \"" + path_from_utf8(arg).native() + L"\"";
  }
  const UniqueHandle process = start_program(program_directory() / "runner_host_windows.exe", line);
  ASSERT_TRUE(process.valid());
  ASSERT_EQ(::WaitForSingleObject(process.get(), 30000), WAIT_OBJECT_0);
  DWORD host_status = 1;
  ::GetExitCodeProcess(process.get(), &host_status);
  ASSERT_EQ(host_status, 0u);
  EXPECT_FALSE(fs::exists(finished));
  for (int i = 0; i < 200 && !fs::exists(finished); ++i) ::Sleep(50);
  EXPECT_TRUE(fs::exists(finished));
}

TEST(WindowsToolRunner, ReaderThatGivesUpStopsTheTool) {
  SystemToolRunner runner;
  std::string output;
  const auto give_up = [&](std::string_view chunk) {
    output += chunk;
    throw std::logic_error("reader gone");
  };
  EXPECT_THROW(runner.run(fake_tool({"pid", "sleep", "60000"}), give_up, kNoLimits),
               std::logic_error);
  EXPECT_TRUE(process_ends(output));
}

}  // namespace

}  // namespace zarnu
