// Scripts for the fake tool (tests/support/fake_tool.cpp) and what the runner's tests read back
// from them.
#pragma once

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include "platform/system_platform.hpp"
#include "tests/support/fake_tool.hpp"

namespace fake_tool_script {

using namespace std::chrono_literals;

// Wide enough that no run of these tests comes near it.
constexpr ToolLimits kNoLimits{60s};

using test_support::hex;

inline std::vector<std::string> fake_tool(std::vector<std::string> actions) {
  actions.insert(actions.begin(), FAKE_TOOL);
  return actions;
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

}  // namespace fake_tool_script
