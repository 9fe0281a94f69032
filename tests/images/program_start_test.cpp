// The real program, started beside step pictures that would stall it: its window still maps.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "huge_png.hpp"
#include "tests/support/child_process.hpp"
#include "tests/support/temp_dir.hpp"

// Last: the macros of X11 (None, Bool) would break the test framework's templates.
#include "support/window_class.hpp"

namespace fs = std::filesystem;

namespace {

constexpr const char* kProgramName = "updater-beside-pictures";

// Waits for a top-level window of the application to be mapped; false when the limit passes
// or the child ends first.
bool wait_for_window(Display* display, pid_t child, std::chrono::seconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < end) {
    while (XPending(display) > 0) {
      XEvent event;
      XNextEvent(display, &event);
      if (event.type == MapNotify &&
          test_support::belongs_to(display, event.xmap.window, kProgramName)) {
        return true;
      }
    }
    if (waitpid(child, nullptr, WNOHANG) == child) return false;
    usleep(10'000);
  }
  return false;
}

TEST(ProgramStart, WindowMapsBesideAHugePictureAndAFifo) {
  test_support::TempDir dir;
  const fs::path program = dir.path() / kProgramName;
  fs::copy_file(UPDATER_EXE, program);
  test_support::write_huge_png(dir.path() / "2.png", 20000);
  ASSERT_EQ(mkfifo((dir.path() / "4.png").c_str(), 0600), 0);

  Display* display = XOpenDisplay(nullptr);
  ASSERT_NE(display, nullptr);
  XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
  XSync(display, False);
  test_support::SpawnOptions options;
  options.environment = {"TMPDIR=" + dir.path().string()};
  const pid_t child = test_support::spawn_child({program.string()}, options);

  // Generous: the window maps in a fraction of a second; the stall lasted a minute or for ever.
  EXPECT_TRUE(wait_for_window(display, child, std::chrono::seconds(20)));
  kill(child, SIGKILL);
  waitpid(child, nullptr, 0);
  XCloseDisplay(display);
}

}  // namespace
