// The simulated watch (watch-sim) as a child process of a test, with its event lines.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/unique_fd.hpp"
#include "tests/support/child_process.hpp"
#include "tests/support/files.hpp"
#include "tests/support/temp_dir.hpp"

namespace zarnu::test_support {

// A watch-sim child in a private directory. The constructor returns once it is ready, with all
// its events so far still unread, so a test may look for ones printed before it got ready.
class WatchSimProcess {
 public:
  explicit WatchSimProcess(const std::vector<std::string>& extra_arguments = {});
  WatchSimProcess(const WatchSimProcess&) = delete;
  WatchSimProcess& operator=(const WatchSimProcess&) = delete;
  ~WatchSimProcess();

  // The next unread event line, or "" if none arrives in time.
  std::string next_event(std::chrono::milliseconds timeout = std::chrono::seconds(10));
  // Reads events up to the next one of `kind` and returns its argument, or the bare kind if it
  // has none; "" if none came within the limit.
  std::string wait_for(std::string_view kind,
                       std::chrono::milliseconds limit = std::chrono::seconds(10));
  // SIGTERM, then the exit status. The simulator dumps its flash as it exits.
  int stop();

  std::filesystem::path ports_file() const { return dir_.path() / "ports"; }
  std::filesystem::path dump_file() const { return dir_.path() / "flash.bin"; }
  std::string ports() const { return read_file(ports_file()); }

 private:
  using Deadline = std::chrono::steady_clock::time_point;
  bool read_line(Deadline deadline);

  TempDir dir_;
  pid_t pid_ = -1;
  UniqueFd events_;
  std::string partial_line_;
  std::vector<std::string> lines_;
  std::size_t unread_ = 0;  // index in lines_ of the next line next_event returns
};

}  // namespace zarnu::test_support
