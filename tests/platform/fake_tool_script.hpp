// Scripts for the fake tool (tests/support/fake_tool.cpp; fake_tool_windows.cpp in the Windows
// build) and what the runner's tests read back from them.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/system_platform.hpp"
#include "tests/support/fake_tool.hpp"

namespace zarnu::fake_tool_script {

using namespace std::chrono_literals;

// Wide enough that no run of these tests comes near it.
constexpr ToolLimits kNoLimits{60s};

using test_support::hex;

// Where the fake tool of this build lies (a file per system beside this header).
std::string fake_tool_path();

inline std::vector<std::string> fake_tool(std::vector<std::string> actions) {
  actions.insert(actions.begin(), fake_tool_path());
  return actions;
}

// Output of every kind, and how it must arrive: byte for byte, whatever it holds.
struct OutputCase {
  const char* name;
  std::vector<std::string> actions;
  std::string expected;
};

inline std::vector<OutputCase> exact_output_cases() {
  using namespace std::string_literals;
  const std::string binary = "\0\xff\xfe\xc3("s + "\x80 end"s;
  return {
      {"line ends of every kind",
       {"out", hex("a\r\nb\rc\n\r[====  ] 3% (1/30 pages)\r\n\n")},
       "a\r\nb\rc\n\r[====  ] 3% (1/30 pages)\r\n\n"},
      {"NUL and invalid UTF-8", {"out", hex(binary)}, binary},
      {"pieces with pauses between them",
       {"out", hex("ab"), "sleep", "50", "out", hex("c\r"), "sleep", "50", "out", hex("\nd")},
       "abc\r\nd"},
      {"a 1 MB line without a line end", {"line", "1048576"}, std::string(1048576, 'x')},
      {"no output at all", {}, ""},
  };
}

struct Outcome {
  int status = 0;
  std::string output;
};

inline Outcome run_fake_tool(const std::vector<std::string>& actions,
                             const ToolLimits& limits = kNoLimits) {
  SystemToolRunner runner;
  Outcome outcome;
  outcome.status = runner.run(
      fake_tool(actions), [&](std::string_view chunk) { outcome.output += chunk; }, limits);
  return outcome;
}

// The text with which this system's runner refuses to start the program at path, or none when
// it started it.
inline std::optional<std::string> start_error(const std::string& path) {
  SystemToolRunner runner;
  try {
    runner.run(
        {path, "-i"}, [](std::string_view) {}, kNoLimits);
  } catch (const std::runtime_error& error) {
    return error.what();
  }
  return std::nullopt;
}

// Every case of exact_output_cases through this system's runner.
inline void expect_output_arrives_exactly() {
  for (const OutputCase& c : exact_output_cases()) {
    SCOPED_TRACE(c.name);
    const Outcome outcome = run_fake_tool(c.actions);
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.output, c.expected);
  }
}

}  // namespace zarnu::fake_tool_script
