// How a run ends at each of its limits, checked against the runner of every system with the fake
// tool, whose script speaks the same words on both.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/tool_run_policy.hpp"
#include "tests/platform/fake_tool_script.hpp"

namespace zarnu::fake_tool_script {

struct LimitCase {
  const char* name;
  std::vector<std::string> script;
  ToolLimits limits;
  // The text of the error the run ends with; none: it returns a status.
  std::optional<std::string> (*error)(const std::string& tool, const ToolLimits& limits);
  std::optional<std::string> output;
  bool stopped = false;  // the status is the one this system gives a tool it stopped
  int status = 0;
};

inline std::optional<std::string> no_error(const std::string&, const ToolLimits&) {
  return std::nullopt;
}
inline std::optional<std::string> silence_error(const std::string& tool, const ToolLimits& l) {
  return silence_text(tool, l.silence_limit);
}
inline std::optional<std::string> too_slow_error(const std::string& tool, const ToolLimits& l) {
  return too_slow_text(tool, *l.time_limit);
}

// stopped_status: what this system's runner returns for a tool it stopped.
inline void expect_each_limit_ends_the_run(int stopped_status) {
  constexpr auto kForever = "600000";
  const ToolLimits quick_silence{300ms};
  const ToolLimits quick_end{.silence_limit = 60s, .time_limit = 1s};
  const LimitCase cases[] = {
      {"silent tool",
       {"out", hex("bis hier"), "sleep", kForever},
       quick_silence,
       silence_error,
       "bis hier"},
      {"tool that closed its output and hangs",
       {"close", "sleep", kForever},
       quick_silence,
       silence_error,
       ""},
      {"dripping tool", {"drip", "100"}, quick_end, too_slow_error, std::nullopt},
      {"more output than the limit",
       {"line", "100000", "sleep", kForever},
       ToolLimits{60s, 1000},
       no_error,
       std::string(1000, 'x'),
       true},
      {"tool that ends with its status",
       {"out", hex("fertig"), "exit", "5"},
       kNoLimits,
       no_error,
       "fertig",
       false,
       5},
  };
  ignore_broken_pipes();  // as the program does at its start, so the tool inherits it
  for (const LimitCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<std::string> argv = fake_tool(c.script);
    SystemToolRunner runner;
    std::string output;
    std::optional<std::string> error;
    int status = 0;
    try {
      status = runner.run(
          argv, [&](std::string_view chunk) { output += chunk; }, c.limits);
    } catch (const ToolSilentError& e) {
      error = e.what();
    } catch (const ToolTooSlowError& e) {
      error = e.what();
    }
    EXPECT_EQ(error, c.error(argv[0], c.limits));
    if (c.output) {
      EXPECT_EQ(output, *c.output);
    }
    if (!error) {
      EXPECT_EQ(status, c.stopped ? stopped_status : c.status);
    }
  }
}

}  // namespace zarnu::fake_tool_script
