/*
 * Starts a program as a child process and reports how far it got: window mapped, ended by itself,
 * or neither within the limit. run_until_window listens on the X display first, spawns the child
 * with its output going to files, lets watch() poll both the display and the child, and then ends
 * and reaps the child. The output files are read and removed last, once nothing writes to them any
 * more.
 */
#include "tests/support/program_run.hpp"

#include <X11/Xlib.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>

#include "platform/unique_fd.hpp"
#include "tests/support/child_process.hpp"
#include "tests/support/window_class.hpp"

namespace zarnu::test_support {
namespace {

// Until a top-level window of the application maps, the child ends or the limit passes.
void watch(Display* display, pid_t child, const ProgramStart& start, ProgramRun& run) {
  const std::string name = start.program.filename().string();
  const auto end = std::chrono::steady_clock::now() + start.limit;
  while (std::chrono::steady_clock::now() < end) {
    // XNextEvent blocks on an empty queue, so it is called only while XPending counts events;
    // otherwise the child's end and the time limit would go unnoticed.
    while (display != nullptr && XPending(display) > 0) {
      XEvent event;
      XNextEvent(display, &event);
      // The root window reports the windows of other programs too, so a map counts only when the
      // window's class names this program.
      if (event.type == MapNotify && belongs_to(display, event.xmap.window, name)) {
        run.window_mapped = true;
        return;
      }
    }
    int status = 0;
    if (waitpid(child, &status, WNOHANG) == child) {
      // A child ended by a signal has no exit code and gets -1. A set exit_status also tells the
      // caller that the child is already reaped.
      run.exit_status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      return;
    }
    usleep(10'000);
  }
}

std::optional<long> peak_memory_kb(pid_t process) {
  std::ifstream status("/proc/" + std::to_string(process) + "/status");
  for (std::string line; std::getline(status, line);) {
    // The prefix is 6 characters long; stol skips the blanks after it and stops at the unit, so
    // "VmHWM:   5120 kB" gives 5120.
    if (line.starts_with("VmHWM:")) return std::stol(line.substr(6));
  }
  return std::nullopt;
}

std::string take_file(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::string content{std::istreambuf_iterator<char>(in), {}};
  std::filesystem::remove(file);
  return content;
}

}  // namespace

ProgramRun run_until_window(const ProgramStart& start) {
  Display* display = XOpenDisplay(nullptr);
  if (display != nullptr) {
    // Asks the root window for news of its children, the top-level windows. This is selected and
    // synced before the child starts, so that even a very early map is seen.
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    XSync(display, False);
  } else if (const char* name = std::getenv("DISPLAY"); name != nullptr && *name != '\0') {
    // Without its connection the watch would wait out the limit for a window it cannot see.
    throw std::runtime_error(std::string("no connection to the X display ") + name);
  }
  const std::filesystem::path output = start.tmpdir / "program-output.txt";
  const std::filesystem::path errors = start.tmpdir / "program-errors.txt";
  pid_t child = -1;
  {
    // These descriptors close at the end of the block, once the child has been spawned with them.
    const UniqueFd out(::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600));
    const UniqueFd err(::open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600));
    if (!out.valid() || !err.valid()) {
      throw std::system_error(errno, std::generic_category(), "output files");
    }
    SpawnOptions options;
    options.output = out.get();
    options.errors = err.get();
    // No runtime directory: the files go into the test's own TMPDIR. It never presses start, so
    // no lock is taken.
    options.environment = {"TMPDIR=" + start.tmpdir.string(), "XDG_RUNTIME_DIR="};
    if (!start.with_display) options.environment.push_back("DISPLAY=");
    child = spawn_child({start.program.string()}, options);
  }
  ProgramRun run;
  watch(display, child, start, run);
  // Has to come before the kill: the figure is read from /proc, which no longer gives it for a
  // process that has ended.
  if (run.window_mapped) run.peak_memory_kb = peak_memory_kb(child);
  // With an exit status, watch() has already reaped the child, and its process id may by now
  // belong to another process. Without one the child is killed and waited for, so that no zombie
  // stays behind.
  if (!run.exit_status) {
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
  }
  if (display != nullptr) XCloseDisplay(display);
  run.standard_output = take_file(output);
  run.standard_error = take_file(errors);
  return run;
}

std::string describe(const ProgramRun& run) {
  return std::string(run.window_mapped ? "window mapped" : "no window") +
         (run.exit_status ? ", ended with " + std::to_string(*run.exit_status) : "") +
         "\nstandard output:\n" + run.standard_output + "standard error:\n" + run.standard_error;
}

}  // namespace zarnu::test_support
