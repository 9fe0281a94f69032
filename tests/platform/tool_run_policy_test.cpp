// When a tool run ends, decided on virtual times: the same table for every system's runner.
#include "platform/tool_run_policy.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <vector>

namespace zarnu {

namespace {

using namespace std::chrono_literals;
using Deadlines = ToolRunDeadlines;
using time_point = Deadlines::time_point;

// Every moment is an offset from this fixed point, not read from a clock, so no test here waits.
const time_point kStart{};
const ToolLimits kLimits{.silence_limit = 10s, .output_limit = 100, .time_limit = 60s};

time_point at(std::chrono::milliseconds since_start) { return kStart + since_start; }

struct EndCase {
  const char* name;
  ToolLimits limits;
  // What happened during the run, in order.
  std::function<void(Deadlines&)> events;
  // Just before and at the moment the run ends, and how; none: it has not ended by then.
  std::chrono::milliseconds ends_at;
  std::optional<ToolRunEnd> end;
};

TEST(ToolRunDeadlines, EndEachRunAtItsFirstLimit) {
  const std::vector<EndCase> cases = {
      {"nothing at all", kLimits, [](Deadlines&) {}, 10s, ToolRunEnd::silent},
      {"output keeps the run going", kLimits, [](Deadlines& d) { d.take_output(5, at(8s)); }, 18s,
       ToolRunEnd::silent},
      {"a tool that never pauses meets the time limit", kLimits,
       [](Deadlines& d) {
         // Output at 1 s to 59 s would put the end by silence at 69 s, so the time limit comes
         // first; the 59 bytes stay below the output limit of 100.
         for (auto t = 1s; t < 60s; t += 1s) d.take_output(1, at(t));
       },
       60s, ToolRunEnd::too_slow},
      {"no time limit, a tool that never pauses",
       ToolLimits{.silence_limit = 10s, .output_limit = 1000},
       [](Deadlines& d) {
         // The last output is at 599 s, and 599 s + 10 s of silence gives 609 s. The 599 bytes
         // need the raised output limit.
         for (auto t = 1s; t < 600s; t += 1s) d.take_output(1, at(t));
       },
       609s, ToolRunEnd::silent},
      {"the tool exits, a child of it keeps writing", kLimits,
       [](Deadlines& d) {
         // After the exit, remaining output gets one second, which the piece at 5.5 s does not
         // extend: 5 s + 1 s = 6 s. In the last case that second runs past the 60 s time limit.
         d.tool_exited(at(5s));
         d.take_output(50, at(5500ms));
       },
       6s, ToolRunEnd::output_ended},
      {"the tool closed its output and hangs", kLimits,
       [](Deadlines& d) {
         // Closing the output does not restart the silence, which counts from the last piece: 2 s
         // + 10 s = 12 s.
         d.take_output(5, at(2s));
         d.output_closed();
       },
       12s, ToolRunEnd::silent},
      {"the tool exits as its time runs out: its child gets its moment", kLimits,
       [](Deadlines& d) { d.tool_exited(at(59500ms)); }, 60500ms, ToolRunEnd::output_ended},
  };
  for (const EndCase& c : cases) {
    SCOPED_TRACE(c.name);
    Deadlines deadlines(c.limits, kStart);
    c.events(deadlines);
    // Asking 1 ms earlier pins the exact moment: output at 8 s means no end at 17.999 s and
    // silence at 18 s.
    EXPECT_EQ(deadlines.end_at(at(c.ends_at - 1ms)), std::nullopt);
    EXPECT_EQ(deadlines.end_at(at(c.ends_at)), c.end);
    EXPECT_EQ(deadlines.next_look(), at(c.ends_at)) << "the runner would wait past the end";
  }
}

// With the output already closed, the exit ends the run at once, without the extra second that
// output still open would get.
TEST(ToolRunDeadlines, EndOnceTheOutputHasEndedAndTheToolHasExited) {
  Deadlines deadlines(kLimits, kStart);
  deadlines.take_output(5, at(4s));
  deadlines.output_closed();
  EXPECT_EQ(deadlines.end_at(at(5s)), std::nullopt) << "the tool still runs";
  deadlines.tool_exited(at(5s));
  EXPECT_EQ(deadlines.end_at(at(5s)), ToolRunEnd::output_ended);
}

TEST(ToolRunDeadlines, HandOnNoMoreThanTheOutputLimit) {
  Deadlines deadlines(kLimits, kStart);
  EXPECT_EQ(deadlines.take_output(60, at(1s)), 60u);
  EXPECT_EQ(deadlines.end_at(at(1s)), std::nullopt);
  // Only 40 of these 60 bytes still fit under the limit of 100, and reaching it ends the run at
  // that same moment.
  EXPECT_EQ(deadlines.take_output(60, at(2s)), 40u);
  EXPECT_EQ(deadlines.end_at(at(2s)), ToolRunEnd::output_limit);
}

// Rounding down would turn 300 ms into 0 s and 1500 ms into 1 s.
TEST(ToolRunDeadlines, TellTheLimitsInWholeSecondsRoundedUp) {
  EXPECT_EQ(silence_text("bossac", 300ms),
            "bossac hat 1 s lang nichts ausgegeben und wurde beendet");
  EXPECT_EQ(silence_text("bossac", 30s),
            "bossac hat 30 s lang nichts ausgegeben und wurde beendet");
  EXPECT_EQ(too_slow_text("bossac", 1500ms), "bossac war nach 2 s nicht fertig und wurde beendet");
}

}  // namespace

}  // namespace zarnu
