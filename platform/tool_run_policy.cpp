/*
 * Keeps the deadlines of one tool run and decides how it ends. Events reported by the caller move
 * the deadlines or use up the output allowance; end_at then judges a given time without changing
 * anything, and next_look says how long the caller may wait.
 */
#include "platform/tool_run_policy.hpp"

#include <algorithm>

namespace zarnu {

namespace {

// How long others that hold the output may keep it open once the tool has exited.
constexpr std::chrono::milliseconds kLingerAfterExit{1000};

// Rounds up: 1500 ms reads as 2.
std::string seconds(std::chrono::milliseconds limit) {
  return std::to_string(std::chrono::ceil<std::chrono::seconds>(limit).count());
}

}  // namespace

// Without a time limit, time_up_ lies at the clock's maximum, so the silence limit alone sets the
// wait.
ToolRunDeadlines::ToolRunDeadlines(const ToolLimits& limits, time_point start)
    : silence_limit_(limits.silence_limit),
      output_left_(limits.output_limit),
      silent_at_(start + limits.silence_limit),
      time_up_(limits.time_limit ? start + *limits.time_limit : time_point::max()) {}

// With 10 bytes left, a piece of 25 returns 10, and end_at then reports output_limit.
std::size_t ToolRunDeadlines::take_output(std::size_t size, time_point now) {
  const std::size_t taken = std::min(size, output_left_);
  output_left_ -= taken;
  if (!tool_has_exited()) silent_at_ = now + silence_limit_;
  return taken;
}

void ToolRunDeadlines::tool_exited(time_point now) {
  // Only the first call counts; repeats cannot prolong the linger.
  if (!linger_until_) linger_until_ = now + kLingerAfterExit;
}

void ToolRunDeadlines::output_closed() { output_closed_ = true; }

std::optional<ToolRunEnd> ToolRunDeadlines::end_at(time_point now) const {
  if (output_left_ == 0) return ToolRunEnd::output_limit;
  // After the exit, neither silence nor the time limit applies. Closed output ends a run only
  // here, as the tool may still be working.
  if (linger_until_) {
    if (output_closed_ || now >= *linger_until_) return ToolRunEnd::output_ended;
    return std::nullopt;
  }
  // The time limit first: a tool that never pauses is never silent.
  if (now >= time_up_) return ToolRunEnd::too_slow;
  if (now >= silent_at_) return ToolRunEnd::silent;
  return std::nullopt;
}

ToolRunDeadlines::time_point ToolRunDeadlines::next_look() const {
  return linger_until_ ? *linger_until_ : std::min(silent_at_, time_up_);
}

std::string silence_text(const std::string& program, std::chrono::milliseconds limit) {
  return program + " hat " + seconds(limit) + " s lang nichts ausgegeben und wurde beendet";
}

std::string too_slow_text(const std::string& program, std::chrono::milliseconds limit) {
  return program + " war nach " + seconds(limit) + " s nicht fertig und wurde beendet";
}

}  // namespace zarnu
