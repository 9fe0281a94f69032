/*
 * Starts child processes for the tests and collects their output and exit status. spawn_child
 * merges the environment, sets up the redirections and returns a pid that the caller must reap
 * with wait_exit_code. run_process does the whole round: it hands a pipe to spawn_child, reads it
 * to the end and then reaps the child.
 */
#include "tests/support/child_process.hpp"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <string_view>
#include <system_error>

#include "platform/unique_fd.hpp"

extern char** environ;

namespace zarnu::test_support {

namespace {

// The test's environment with the overrides in place of the entries they name.
std::vector<std::string> environment_with(const std::vector<std::string>& overrides) {
  std::vector<std::string> entries = overrides;
  for (char** var = environ; *var != nullptr; ++var) {
    const std::string_view entry(*var);
    // The name keeps its =, so an override of PATHS= does not displace PATH=.
    const std::string_view name = entry.substr(0, entry.find('=') + 1);
    bool replaced = false;
    for (const std::string& o : overrides) replaced = replaced || o.starts_with(name);
    if (!replaced) entries.emplace_back(entry);
  }
  return entries;
}

// The pointers borrow from words, which must outlive them unchanged. The closing null ends the
// list for posix_spawn.
std::vector<char*> pointers_to(const std::vector<std::string>& words) {
  std::vector<char*> pointers;
  for (const std::string& word : words) pointers.push_back(const_cast<char*>(word.c_str()));
  pointers.push_back(nullptr);
  return pointers;
}

}  // namespace

std::string own_runtime_directory(const std::filesystem::path& dir) {
  std::filesystem::create_directories(dir);
  // Set even when the directory already existed, so older, wider permissions do not remain.
  std::filesystem::permissions(dir, std::filesystem::perms::owner_all);
  return "XDG_RUNTIME_DIR=" + dir.string();
}

pid_t spawn_child(const std::vector<std::string>& argv, const SpawnOptions& options) {
  const std::vector<std::string> environment = environment_with(options.environment);
  const std::vector<char*> args = pointers_to(argv);
  const std::vector<char*> env = pointers_to(environment);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (options.output) {
    // dup2 leaves the new descriptor open across exec, even when the source is close-on-exec like
    // the pipe in run_process.
    posix_spawn_file_actions_adddup2(&actions, *options.output, STDOUT_FILENO);
    if (options.with_stderr)
      posix_spawn_file_actions_adddup2(&actions, *options.output, STDERR_FILENO);
  }
  // File actions run in the order added, so this one overrides with_stderr when both are set.
  if (options.errors) posix_spawn_file_actions_adddup2(&actions, *options.errors, STDERR_FILENO);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  if (options.own_process_group) {
    // Group 0 means a new group numbered like the child's pid; the flag below makes the setting
    // take effect.
    posix_spawnattr_setpgroup(&attributes, 0);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
  }
  pid_t pid = -1;
  // Returns the error number itself and does not search PATH for args[0].
  const int error = posix_spawn(&pid, args[0], &actions, &attributes, args.data(), env.data());
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  if (error != 0) throw std::system_error(error, std::generic_category(), "spawning " + argv[0]);
  return pid;
}

int wait_exit_code(pid_t pid) {
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  // A child killed by signal 9 gives 137, as in a shell.
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

ProcessResult run_process(const std::vector<std::string>& argv, const SpawnOptions& options) {
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) < 0) throw std::system_error(errno, std::generic_category(), "pipe");
  UniqueFd read_end(fds[0]);
  UniqueFd write_end(fds[1]);
  SpawnOptions with_output = options;
  with_output.output = write_end.get();
  with_output.with_stderr = true;
  const pid_t pid = spawn_child(argv, with_output);
  // While this process holds a write end, the read below would never see the end of the output.
  write_end.reset();
  ProcessResult result;
  char buffer[65536];
  for (;;) {
    const ssize_t length = ::read(read_end.get(), buffer, sizeof buffer);
    if (length > 0) {
      result.output.append(buffer, static_cast<std::size_t>(length));
    } else if (length == 0 || errno != EINTR) {
      break;
    }
  }
  // Waiting comes after reading: a child blocked on a full pipe could not exit.
  result.exit_code = wait_exit_code(pid);
  return result;
}

}  // namespace zarnu::test_support
