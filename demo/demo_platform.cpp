#include "demo/demo_platform.hpp"

namespace zarnu {

int RecordingToolRunner::run(const std::vector<std::string>& argv,
                             const std::function<void(std::string_view chunk)>& on_output,
                             const ToolLimits& limits) {
  const auto start = std::chrono::steady_clock::now();
  std::size_t index = 0;
  {
    std::lock_guard lock(mutex_);
    index = runs_.size();
    runs_.push_back({argv, start});
  }
  const auto record_duration = [&] {
    std::lock_guard lock(mutex_);
    runs_[index].duration = std::chrono::steady_clock::now() - start;
  };
  try {
    const int status = real_.run(argv, on_output, limits);
    record_duration();
    return status;
  } catch (...) {
    record_duration();
    throw;
  }
}

std::vector<RecordingToolRunner::Run> RecordingToolRunner::runs() const {
  std::lock_guard lock(mutex_);
  return runs_;
}

}  // namespace zarnu
