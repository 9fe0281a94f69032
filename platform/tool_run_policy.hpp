// When a run of the tool ends, the same on every system. The back-ends wait for output, for the
// tool's exit and for the time this part names, and tell it what happened; it decides on the
// times it is given, so that its table of cases needs neither a process nor a clock.
#pragma once

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>

#include "platform/tool_runner.hpp"

namespace zarnu {

enum class ToolRunEnd {
  // The output has ended and the tool has exited, or others that hold the output had their
  // moment after the tool's exit: the run returns the tool's status.
  output_ended,
  // The output reached its limit: the tool is stopped, the run returns its status.
  output_limit,
  // Nothing came for longer than the silence limit: ToolSilentError.
  silent,
  // The run outlasted its time limit: ToolTooSlowError.
  too_slow,
};

class ToolRunDeadlines {
 public:
  using time_point = std::chrono::steady_clock::time_point;

  ToolRunDeadlines(const ToolLimits& limits, time_point start);

  // Of a piece of output of size bytes that came at now, how much is handed on; the rest is
  // never read.
  std::size_t take_output(std::size_t size, time_point now);
  // The tool has exited at now. Others that hold its output (what it started) get a moment,
  // even while they keep writing; what the tool itself wrote is there to read by then.
  void tool_exited(time_point now);
  // Every holder has closed the output.
  void output_closed();

  // How the run ends at now; none while it goes on.
  std::optional<ToolRunEnd> end_at(time_point now) const;
  // The latest time to look again: by then end_at says how the run ends, unless an event came.
  time_point next_look() const;
  bool tool_has_exited() const { return linger_until_.has_value(); }

 private:
  const std::chrono::milliseconds silence_limit_;
  std::size_t output_left_;
  time_point silent_at_;
  time_point time_up_;
  std::optional<time_point> linger_until_;
  bool output_closed_ = false;
};

// The texts of ToolSilentError and ToolTooSlowError, the limit in whole seconds rounded up.
std::string silence_text(const std::string& program, std::chrono::milliseconds limit);
std::string too_slow_text(const std::string& program, std::chrono::milliseconds limit);

}  // namespace zarnu
