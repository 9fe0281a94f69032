// Measures one run of a program, printing "<seconds> <peak resident kB>":
//   bench_probe map PROGRAM ARGS...  time from the start to its first top-level window being
//                                    mapped (seen as MapNotify on the root window), then ends it
//   bench_probe run PROGRAM ARGS...  time until it exits
// The peak memory is the child's, from wait4. The program's own output is discarded.
#include <X11/Xlib.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string_view>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

pid_t spawn(char** argv) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
  pid_t pid = -1;
  const int error = posix_spawnp(&pid, argv[0], &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  if (error != 0) {
    std::fprintf(stderr, "bench_probe: cannot start %s: %s\n", argv[0], std::strerror(error));
    return -1;
  }
  return pid;
}

// Waits for the first top-level window of anybody to be mapped; false if the child exits first
// or nothing is mapped within a minute.
bool wait_for_map(Display* display, pid_t child) {
  const auto deadline = Clock::now() + std::chrono::minutes(1);
  pollfd connection{ConnectionNumber(display), POLLIN, 0};
  while (Clock::now() < deadline) {
    while (XPending(display) > 0) {
      XEvent event;
      XNextEvent(display, &event);
      if (event.type == MapNotify && !event.xmap.override_redirect) return true;
    }
    if (waitpid(child, nullptr, WNOHANG) == child) return false;
    poll(&connection, 1, 100);
  }
  return false;
}

void report(Clock::time_point start, Clock::time_point end, const rusage& usage) {
  std::printf("%.6f %ld\n", std::chrono::duration<double>(end - start).count(), usage.ru_maxrss);
}

int measure_map(char** argv) {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "bench_probe: no X display\n");
    return 1;
  }
  XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
  XSync(display, False);
  const auto start = Clock::now();
  const pid_t child = spawn(argv);
  if (child < 0) return 1;
  const bool mapped = wait_for_map(display, child);
  const auto end = Clock::now();
  kill(child, SIGTERM);
  int status = 0;
  rusage usage{};
  wait4(child, &status, 0, &usage);
  XCloseDisplay(display);
  if (!mapped) {
    std::fprintf(stderr, "bench_probe: %s mapped no window\n", argv[0]);
    return 1;
  }
  report(start, end, usage);
  return 0;
}

int measure_run(char** argv) {
  const auto start = Clock::now();
  const pid_t child = spawn(argv);
  if (child < 0) return 1;
  int status = 0;
  rusage usage{};
  wait4(child, &status, 0, &usage);
  const auto end = Clock::now();
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "bench_probe: %s failed\n", argv[0]);
    return 1;
  }
  report(start, end, usage);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string_view mode = argc > 2 ? argv[1] : "";
  if (mode == "map") return measure_map(argv + 2);
  if (mode == "run") return measure_run(argv + 2);
  std::fprintf(stderr, "usage: bench_probe map|run PROGRAM ARGS...\n");
  return 2;
}
