#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <stdexcept>

#include "platform/adopted_orphans_linux.hpp"
#include "platform/errno_text.hpp"
#include "platform/system_platform.hpp"
#include "platform/tool_run_policy.hpp"
#include "platform/unique_fd.hpp"

extern char** environ;

namespace zarnu {

namespace {

using SteadyClock = std::chrono::steady_clock;
using std::chrono::milliseconds;

constexpr std::size_t kChunkSize = 64 * 1024;
// How long a tool asked to stop may take to tidy up before it is killed.
constexpr milliseconds kStopGrace{1000};

struct Pipe {
  UniqueFd read_end;
  UniqueFd write_end;
};

Pipe make_pipe() {
  int fds[2];
  // Close-on-exec, so that no child but the one it is meant for holds an end.
  if (::pipe2(fds, O_CLOEXEC) != 0) {
    throw std::runtime_error("Pipe lässt sich nicht anlegen: " + german_errno_text(errno));
  }
  return Pipe{UniqueFd(fds[0]), UniqueFd(fds[1])};
}

// The inherited files are first copied above every number they go to, so that putting one in
// place never overwrites another that is still to come.
class FileActions {
 public:
  FileActions(int output_fd, const std::vector<InheritedFile>& inherited) {
    ::posix_spawn_file_actions_init(&actions_);
    ::posix_spawn_file_actions_adddup2(&actions_, output_fd, STDOUT_FILENO);
    ::posix_spawn_file_actions_adddup2(&actions_, output_fd, STDERR_FILENO);
    int first_closed = STDERR_FILENO + 1;
    for (const InheritedFile& file : inherited)
      first_closed = std::max(first_closed, file.number + 1);
    for (const InheritedFile& file : inherited) {
      UniqueFd& copy = copies_.emplace_back(::fcntl(file.fd, F_DUPFD_CLOEXEC, first_closed));
      if (!copy.valid()) {
        ::posix_spawn_file_actions_destroy(&actions_);
        throw std::runtime_error("Datei für das Programm lässt sich nicht bereitstellen: " +
                                 german_errno_text(errno));
      }
      ::posix_spawn_file_actions_adddup2(&actions_, copy.get(), file.number);
    }
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 34))
    // Other threads may open descriptors without close-on-exec; none of them is the tool's.
    ::posix_spawn_file_actions_addclosefrom_np(&actions_, first_closed);
#endif
  }
  ~FileActions() { ::posix_spawn_file_actions_destroy(&actions_); }
  FileActions(const FileActions&) = delete;
  FileActions& operator=(const FileActions&) = delete;
  const posix_spawn_file_actions_t* get() const { return &actions_; }

 private:
  posix_spawn_file_actions_t actions_;
  std::vector<UniqueFd> copies_;
};

// The worker thread may block signals; the tool starts with none blocked. Its own process group
// keeps the terminal's Ctrl-C and hang-up away from it and lets the runner stop all it started.
class SpawnAttributes {
 public:
  SpawnAttributes() {
    ::posix_spawnattr_init(&attributes_);
    sigset_t none;
    sigemptyset(&none);
    ::posix_spawnattr_setsigmask(&attributes_, &none);
    ::posix_spawnattr_setpgroup(&attributes_, 0);
    ::posix_spawnattr_setflags(&attributes_, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETPGROUP);
  }
  ~SpawnAttributes() { ::posix_spawnattr_destroy(&attributes_); }
  SpawnAttributes(const SpawnAttributes&) = delete;
  SpawnAttributes& operator=(const SpawnAttributes&) = delete;
  const posix_spawnattr_t* get() const { return &attributes_; }

 private:
  posix_spawnattr_t attributes_;
};

pid_t spawn(const std::vector<std::string>& argv, int output_fd,
            const std::vector<InheritedFile>& inherited) {
  std::vector<char*> args;
  for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  const FileActions actions(output_fd, inherited);
  const SpawnAttributes attributes;
  pid_t pid = 0;
  const int error =
      ::posix_spawn(&pid, args[0], actions.get(), attributes.get(), args.data(), environ);
  if (error != 0) {
    throw std::runtime_error(argv[0] + " lässt sich nicht starten: " + german_errno_text(error));
  }
  return pid;
}

// Waits for one of fds until the deadline: the count of those ready, 0 once it has passed, -1
// with errno on failure.
int poll_until(pollfd* fds, nfds_t count, SteadyClock::time_point deadline) {
  for (;;) {
    const auto left = std::chrono::ceil<milliseconds>(deadline - SteadyClock::now()).count();
    const int ready =
        ::poll(fds, count, static_cast<int>(std::clamp<decltype(left)>(left, 0, 60000)));
    if (ready > 0 || (ready == 0 && SteadyClock::now() >= deadline)) return ready;
    if (ready < 0 && errno != EINTR) return -1;
  }
}

// A descriptor that becomes readable once the process has exited. Through syscall(): glibc's own
// declaration lacks C linkage.
int open_exit_fd(pid_t pid) { return static_cast<int>(::syscall(SYS_pidfd_open, pid, 0)); }

// The started tool, leader of its process group. The leader is reaped only after the group was
// signalled: until then its number cannot pass to another process. Whoever leaves without
// finishing it stops the whole group, so nothing the tool started is left behind.
class ToolProcess {
 public:
  explicit ToolProcess(pid_t pid) : pid_(pid), exit_fd_(open_exit_fd(pid)) {
    if (!exit_fd_.valid()) {
      const int error = errno;
      ::kill(-pid_, SIGKILL);
      reap();
      throw std::runtime_error("Das Programm lässt sich nicht überwachen: " +
                               german_errno_text(error));
    }
  }
  ~ToolProcess() {
    if (pid_ < 0) return;
    stop();
    finish();
  }
  ToolProcess(const ToolProcess&) = delete;
  ToolProcess& operator=(const ToolProcess&) = delete;

  // Readable once the tool has exited.
  int exit_fd() const { return exit_fd_.get(); }

  // Asks the group to end and gives the tool a moment to do so.
  void stop() {
    ::kill(-pid_, SIGTERM);
    pollfd exited{exit_fd(), POLLIN, 0};
    poll_until(&exited, 1, SteadyClock::now() + kStopGrace);
  }

  // Kills what is left of the group and returns the tool's exit status.
  int finish() {
    ::kill(-pid_, SIGKILL);
    const int status = reap();
    if (WIFSIGNALED(status)) return -WTERMSIG(status);
    return WEXITSTATUS(status);
  }

 private:
  int reap() {
    int status = 0;
    while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    pid_ = -1;
    return status;
  }

  pid_t pid_;
  UniqueFd exit_fd_;
};

// Hands the tool's output on, and tells the deadlines what happened, until they say how the run
// ends.
class OutputFollower {
 public:
  OutputFollower(ToolProcess& tool, UniqueFd& output, const ToolLimits& limits)
      : tool_(tool), output_(output), deadlines_(limits, SteadyClock::now()) {}

  ToolRunEnd follow(const std::function<void(std::string_view chunk)>& on_output) {
    for (;;) {
      if (const std::optional<ToolRunEnd> end = deadlines_.end_at(SteadyClock::now())) return *end;
      pollfd fds[2];
      const nfds_t count = watched(fds);
      const int ready = poll_until(fds, count, deadlines_.next_look());
      if (ready < 0) {
        throw std::runtime_error("Auf das Programm lässt sich nicht warten: " +
                                 german_errno_text(errno));
      }
      for (nfds_t i = 0; i < count && ready > 0; ++i) {
        if (fds[i].revents == 0) continue;
        if (fds[i].fd == tool_.exit_fd()) {
          deadlines_.tool_exited(SteadyClock::now());
        } else {
          read_chunk(on_output);
        }
      }
    }
  }

 private:
  nfds_t watched(pollfd* fds) const {
    nfds_t count = 0;
    if (output_.valid()) fds[count++] = {output_.get(), POLLIN, 0};
    if (!deadlines_.tool_has_exited()) fds[count++] = {tool_.exit_fd(), POLLIN, 0};
    return count;
  }

  void read_chunk(const std::function<void(std::string_view chunk)>& on_output) {
    const ssize_t count = ::read(output_.get(), buffer_.data(), buffer_.size());
    if (count == 0) {
      output_.reset();
      deadlines_.output_closed();
    } else if (count > 0) {
      const std::size_t taken =
          deadlines_.take_output(static_cast<std::size_t>(count), SteadyClock::now());
      on_output(std::string_view(buffer_.data(), taken));
    } else if (errno != EINTR) {
      throw std::runtime_error("Ausgabe des Programms lässt sich nicht lesen: " +
                               german_errno_text(errno));
    }
  }

  ToolProcess& tool_;
  UniqueFd& output_;
  ToolRunDeadlines deadlines_;
  std::vector<char> buffer_ = std::vector<char>(kChunkSize);
};

}  // namespace

void ignore_broken_pipes() { ::signal(SIGPIPE, SIG_IGN); }

int SystemToolRunner::run(const std::vector<std::string>& argv,
                          const std::function<void(std::string_view chunk)>& on_output,
                          const ToolLimits& limits) {
  if (argv.empty()) throw std::runtime_error("Kein Programm zum Starten angegeben");
  Pipe pipe = make_pipe();
  // Declared before the tool: what the tool left outside its group is ended after it.
  const AdoptedOrphans orphans;
  ToolProcess tool(spawn(argv, pipe.write_end.get(), limits.inherited));
  pipe.write_end.reset();
  // Declared after the tool: on the way out the pipe is closed before the group is stopped, so
  // a member still writing gets EPIPE instead of blocking on a full pipe.
  UniqueFd output = std::move(pipe.read_end);
  const ToolRunEnd end = OutputFollower(tool, output, limits).follow(on_output);
  output.reset();
  if (end == ToolRunEnd::silent || end == ToolRunEnd::too_slow) {
    tool.stop();
    tool.finish();
    if (end == ToolRunEnd::too_slow)
      throw ToolTooSlowError(too_slow_text(argv[0], *limits.time_limit));
    throw ToolSilentError(silence_text(argv[0], limits.silence_limit));
  }
  if (end == ToolRunEnd::output_limit) tool.stop();
  return tool.finish();
}

}  // namespace zarnu
