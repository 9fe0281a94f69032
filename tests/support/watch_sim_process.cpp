/*
 * Runs the simulator as a child whose standard output is a pipe, and turns that byte stream into
 * event lines. read_line() is the one place that reads the pipe: it adds one complete line to
 * lines_, while next_event() hands lines out by moving unread_ forward. wait_for() builds on
 * next_event(), so the events it passes over are consumed.
 */
#include "tests/support/watch_sim_process.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <stdexcept>
#include <system_error>

#include "tests/support/child_process.hpp"

namespace zarnu::test_support {

namespace {

struct Pipe {
  UniqueFd read_end;
  UniqueFd write_end;
};

Pipe make_pipe() {
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) < 0) throw std::system_error(errno, std::generic_category(), "pipe");
  return {UniqueFd(fds[0]), UniqueFd(fds[1])};
}

}  // namespace

WatchSimProcess::WatchSimProcess(const std::vector<std::string>& extra_arguments)
    : dir_("watch-sim-test") {
  std::vector<std::string> argv = {WATCH_SIM_EXE,
                                   "--ports-file",
                                   ports_file().string(),
                                   "--dump",
                                   dump_file().string(),
                                   "--link-dir",
                                   (dir_.path() / "links").string(),
                                   "--exit-with-parent"};
  argv.insert(argv.end(), extra_arguments.begin(), extra_arguments.end());
  Pipe pipe = make_pipe();
  pid_ = spawn_child(argv, {pipe.write_end.get(), false, {}});
  events_ = std::move(pipe.read_end);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  // Looks through lines_ without moving unread_, so the lines read here, READY among them, are
  // still handed out later.
  while (std::find(lines_.begin(), lines_.end(), "READY") == lines_.end()) {
    if (!read_line(deadline)) throw std::runtime_error("watch-sim did not get ready");
  }
}

WatchSimProcess::~WatchSimProcess() { stop(); }

bool WatchSimProcess::read_line(Deadline deadline) {
  for (;;) {
    // A read may bring several lines or part of one, so buffered text is used up before the pipe
    // is asked again. With "A 1\nB" buffered, "A 1" becomes a line and "B" waits for its rest.
    if (const auto end = partial_line_.find('\n'); end != std::string::npos) {
      lines_.push_back(partial_line_.substr(0, end));
      partial_line_.erase(0, end + 1);
      return true;
    }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    pollfd readable{events_.get(), POLLIN, 0};
    // poll bounds the wait, since read alone would block past the deadline while the simulator is
    // silent.
    if (left.count() <= 0 || ::poll(&readable, 1, static_cast<int>(left.count())) <= 0) {
      return false;
    }
    char buffer[4096];
    const ssize_t length = ::read(events_.get(), buffer, sizeof buffer);
    // Zero means that the writing side is closed, so no further line can come.
    if (length <= 0) return false;
    partial_line_.append(buffer, static_cast<std::size_t>(length));
  }
}

std::string WatchSimProcess::next_event(std::chrono::milliseconds timeout) {
  // The pipe is read only when every stored line has been handed out; a successful read_line()
  // adds exactly one, which keeps the index below in range.
  if (unread_ == lines_.size() && !read_line(std::chrono::steady_clock::now() + timeout)) {
    return "";
  }
  return lines_[unread_++];
}

std::string WatchSimProcess::wait_for(std::string_view kind, std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    // Once the time is up this asks with a timeout of zero, which still returns lines that were
    // already received.
    const std::string line = next_event(std::max(left, std::chrono::milliseconds(0)));
    if (line.empty()) return "";
    if (line == kind) return line;
    // The blank must follow the kind directly: for kind "A", "A 1" gives "1" and "AB 1" is passed
    // over. The equal case is handled above, so the line is longer than the kind here.
    if (line.starts_with(kind) && line[kind.size()] == ' ') return line.substr(kind.size() + 1);
  }
}

int WatchSimProcess::stop() {
  // After the first stop the id is -1, so the destructor does nothing when a test has already
  // stopped the simulator.
  if (pid_ < 0) return -1;
  ::kill(pid_, SIGTERM);
  const int code = wait_exit_code(pid_);
  pid_ = -1;
  return code;
}

}  // namespace zarnu::test_support
