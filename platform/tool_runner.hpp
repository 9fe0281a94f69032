// Child processes: a tool run with its standard output and standard error in one pipe.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace zarnu {

// What the tool inherits of this process. POSIX: a descriptor, under the given number, so that
// it reaches the file as /dev/fd/<number>. Windows: a handle as HandleToLong gives it (handles fit
// 32 bits), inherited as it is; the number is not used.
struct InheritedFile {
  int fd;
  int number;
};

// Limits of one run of a tool, and the files it inherits.
struct ToolLimits {
  // Without a byte of output for this long, the tool and everything it started are stopped and
  // ToolSilentError is thrown.
  std::chrono::milliseconds silence_limit;
  // After this many bytes of output the tool (and all it started) is stopped and the run returns
  // its status; what came after is never read.
  std::size_t output_limit = std::numeric_limits<std::size_t>::max();
  // A run that has not ended after this long, output or not, is stopped like a silent one and
  // ToolTooSlowError is thrown; none: no such limit.
  std::optional<std::chrono::milliseconds> time_limit = std::nullopt;
  std::vector<InheritedFile> inherited{};
};

// The tool printed nothing for longer than its silence limit and was stopped.
class ToolSilentError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The tool ran for longer than its time limit and was stopped.
class ToolTooSlowError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class ToolRunner {
 public:
  virtual ~ToolRunner() = default;
  // Runs argv (argv[0] is the program's path) with standard output and standard error in one
  // pipe, hands every chunk to on_output as it is read and returns the exit status once the
  // output has ended; death by a signal gives the negative signal number (POSIX), a Windows
  // process's exit code is given as it is (0xC0000005 and the like come out negative). Throws
  // std::runtime_error when the program cannot be started or its output cannot be read,
  // ToolSilentError when it outlives limits.silence_limit without output and ToolTooSlowError
  // when its run outlasts limits.time_limit. Once it returns or throws, nothing the tool started
  // runs any more.
  virtual int run(const std::vector<std::string>& argv,
                  const std::function<void(std::string_view chunk)>& on_output,
                  const ToolLimits& limits) = 0;
};

}  // namespace zarnu
