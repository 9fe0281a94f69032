#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>
#include <system_error>

#include "platform/system_platform.hpp"
#include "platform/unique_fd.hpp"

extern char** environ;

namespace {

constexpr std::size_t kChunkSize = 64 * 1024;

std::string errno_text(int error) { return std::generic_category().message(error); }

struct Pipe {
  UniqueFd read_end;
  UniqueFd write_end;
};

Pipe make_pipe() {
  int fds[2];
  // Close-on-exec, so that no child but the one it is meant for holds an end.
  if (::pipe2(fds, O_CLOEXEC) != 0) {
    throw std::runtime_error("Pipe lässt sich nicht anlegen: " + errno_text(errno));
  }
  return Pipe{UniqueFd(fds[0]), UniqueFd(fds[1])};
}

class FileActions {
 public:
  explicit FileActions(int output_fd) {
    ::posix_spawn_file_actions_init(&actions_);
    ::posix_spawn_file_actions_adddup2(&actions_, output_fd, STDOUT_FILENO);
    ::posix_spawn_file_actions_adddup2(&actions_, output_fd, STDERR_FILENO);
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 34))
    // Other threads may open descriptors without close-on-exec; none of them is the tool's.
    ::posix_spawn_file_actions_addclosefrom_np(&actions_, STDERR_FILENO + 1);
#endif
  }
  ~FileActions() { ::posix_spawn_file_actions_destroy(&actions_); }
  FileActions(const FileActions&) = delete;
  FileActions& operator=(const FileActions&) = delete;
  const posix_spawn_file_actions_t* get() const { return &actions_; }

 private:
  posix_spawn_file_actions_t actions_;
};

// The worker thread may block signals; the tool starts with none blocked.
class EmptySignalMask {
 public:
  EmptySignalMask() {
    ::posix_spawnattr_init(&attributes_);
    sigset_t none;
    sigemptyset(&none);
    ::posix_spawnattr_setsigmask(&attributes_, &none);
    ::posix_spawnattr_setflags(&attributes_, POSIX_SPAWN_SETSIGMASK);
  }
  ~EmptySignalMask() { ::posix_spawnattr_destroy(&attributes_); }
  EmptySignalMask(const EmptySignalMask&) = delete;
  EmptySignalMask& operator=(const EmptySignalMask&) = delete;
  const posix_spawnattr_t* get() const { return &attributes_; }

 private:
  posix_spawnattr_t attributes_;
};

// A started child; whoever leaves without waiting for it still reaps it, so none is left behind.
class Child {
 public:
  explicit Child(pid_t pid) : pid_(pid) {}
  ~Child() {
    if (pid_ > 0) {
      int status = 0;
      while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
      }
    }
  }
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

  int wait() {
    int status = 0;
    while (::waitpid(pid_, &status, 0) < 0) {
      if (errno != EINTR) {
        throw std::runtime_error("Auf das Programmende lässt sich nicht warten: " +
                                 errno_text(errno));
      }
    }
    pid_ = -1;
    if (WIFSIGNALED(status)) return -WTERMSIG(status);
    return WEXITSTATUS(status);
  }

 private:
  pid_t pid_;
};

pid_t spawn(const std::vector<std::string>& argv, int output_fd) {
  std::vector<char*> args;
  for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  const FileActions actions(output_fd);
  const EmptySignalMask attributes;
  pid_t pid = 0;
  const int error =
      ::posix_spawn(&pid, args[0], actions.get(), attributes.get(), args.data(), environ);
  if (error != 0) {
    throw std::runtime_error(argv[0] + " lässt sich nicht starten: " + errno_text(error));
  }
  return pid;
}

void read_until_end(int fd, const std::function<void(std::string_view chunk)>& on_output) {
  std::vector<char> buffer(kChunkSize);
  for (;;) {
    const ssize_t count = ::read(fd, buffer.data(), buffer.size());
    if (count == 0) return;
    if (count > 0) {
      on_output(std::string_view(buffer.data(), static_cast<std::size_t>(count)));
    } else if (errno != EINTR) {
      throw std::runtime_error("Ausgabe des Programms lässt sich nicht lesen: " +
                               errno_text(errno));
    }
  }
}

}  // namespace

void ignore_broken_pipes() { ::signal(SIGPIPE, SIG_IGN); }

int SystemToolRunner::run(const std::vector<std::string>& argv,
                          const std::function<void(std::string_view chunk)>& on_output,
                          const ToolLimits& /*limits*/) {
  if (argv.empty()) throw std::runtime_error("Kein Programm zum Starten angegeben");
  Pipe pipe = make_pipe();
  Child child(spawn(argv, pipe.write_end.get()));
  pipe.write_end.reset();
  // Declared after the child: on the way out the pipe is closed before the child is reaped, so a
  // child still writing gets EPIPE instead of blocking on a full pipe forever.
  UniqueFd output = std::move(pipe.read_end);
  read_until_end(output.get(), on_output);
  output.reset();
  return child.wait();
}
