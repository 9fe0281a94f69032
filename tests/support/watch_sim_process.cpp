#include "tests/support/watch_sim_process.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <stdexcept>
#include <system_error>

extern char** environ;

namespace test_support {

namespace {

namespace fs = std::filesystem;

struct Pipe {
  UniqueFd read_end;
  UniqueFd write_end;
};

Pipe make_pipe() {
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) < 0) throw std::system_error(errno, std::generic_category(), "pipe");
  return {UniqueFd(fds[0]), UniqueFd(fds[1])};
}

// Starts argv with stdout, and stderr too if asked, going to `output`.
pid_t spawn(const std::vector<std::string>& argv, int output, bool with_stderr) {
  std::vector<char*> pointers;
  for (const std::string& argument : argv) pointers.push_back(const_cast<char*>(argument.c_str()));
  pointers.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, output, STDOUT_FILENO);
  if (with_stderr) posix_spawn_file_actions_adddup2(&actions, output, STDERR_FILENO);
  pid_t pid = -1;
  const int error = posix_spawn(&pid, pointers[0], &actions, nullptr, pointers.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (error != 0) throw std::system_error(error, std::generic_category(), "spawning " + argv[0]);
  return pid;
}

int wait_exit_code(pid_t pid) {
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

fs::path make_temp_dir() {
  std::string pattern = (fs::temp_directory_path() / "watch-sim-test-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) {
    throw std::system_error(errno, std::generic_category(), "mkdtemp");
  }
  return pattern;
}

}  // namespace

ProcessResult run_process(const std::vector<std::string>& argv) {
  Pipe pipe = make_pipe();
  const pid_t pid = spawn(argv, pipe.write_end.get(), true);
  pipe.write_end.reset();
  ProcessResult result;
  char buffer[65536];
  for (;;) {
    const ssize_t length = ::read(pipe.read_end.get(), buffer, sizeof buffer);
    if (length > 0) {
      result.output.append(buffer, static_cast<std::size_t>(length));
    } else if (length == 0 || errno != EINTR) {
      break;
    }
  }
  result.exit_code = wait_exit_code(pid);
  return result;
}

WatchSimProcess::WatchSimProcess(const std::vector<std::string>& extra_arguments)
    : dir_(make_temp_dir()) {
  std::vector<std::string> argv = {
      WATCH_SIM_EXE,        "--ports-file", ports_file().string(),     "--dump",
      dump_file().string(), "--link-dir",   (dir_ / "links").string(), "--exit-with-parent"};
  argv.insert(argv.end(), extra_arguments.begin(), extra_arguments.end());
  Pipe pipe = make_pipe();
  pid_ = spawn(argv, pipe.write_end.get(), false);
  events_ = std::move(pipe.read_end);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (std::find(lines_.begin(), lines_.end(), "READY") == lines_.end()) {
    if (!read_line(deadline)) throw std::runtime_error("watch-sim did not get ready");
  }
}

WatchSimProcess::~WatchSimProcess() {
  stop();
  std::error_code ignored;
  fs::remove_all(dir_, ignored);
}

bool WatchSimProcess::read_line(Deadline deadline) {
  for (;;) {
    if (const auto end = partial_line_.find('\n'); end != std::string::npos) {
      lines_.push_back(partial_line_.substr(0, end));
      partial_line_.erase(0, end + 1);
      return true;
    }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    pollfd readable{events_.get(), POLLIN, 0};
    if (left.count() <= 0 || ::poll(&readable, 1, static_cast<int>(left.count())) <= 0) {
      return false;
    }
    char buffer[4096];
    const ssize_t length = ::read(events_.get(), buffer, sizeof buffer);
    if (length <= 0) return false;
    partial_line_.append(buffer, static_cast<std::size_t>(length));
  }
}

std::string WatchSimProcess::next_event(std::chrono::milliseconds timeout) {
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
    const std::string line = next_event(std::max(left, std::chrono::milliseconds(0)));
    if (line.empty()) return "";
    if (line == kind) return line;
    if (line.starts_with(kind) && line[kind.size()] == ' ') return line.substr(kind.size() + 1);
  }
}

int WatchSimProcess::stop() {
  if (pid_ < 0) return -1;
  ::kill(pid_, SIGTERM);
  const int code = wait_exit_code(pid_);
  pid_ = -1;
  return code;
}

}  // namespace test_support
