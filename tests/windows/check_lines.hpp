// The checks of a program run under Wine: one line each on standard output, which the script
// shows, and the exit status that tells whether one failed; and the window they look at.
#pragma once

#include <chrono>
#include <cstdio>
#include <functional>
#include <string>

#include "app/app.hpp"
#include "app/startup.hpp"
#include "tests/support/idle_platform.hpp"
#include "tests/support/startup_parts.hpp"
#include "tests/support/tk_session.hpp"

namespace zarnu::wine_checks {

inline int failures = 0;

inline void check(bool passed, const std::string& what) {
  std::printf("%s: %s\n", passed ? "PASS" : "FAIL", what.c_str());
  std::fflush(stdout);
  if (!passed) ++failures;
}

using WindowChecks =
    std::function<void(KV510FlasherGUI& app, test_support::RecordingDialogs& dialogs)>;

// The real program's start-up, with a platform that finds no watch; once the window shows, runs
// checks and ends the program: status 1 when a check failed, 2 without Tk.
inline int run_window_checks(char** argv, const WindowChecks& checks) {
  Tcl_Interp* interp = create_main_window(argv[0]);
  if (interp == nullptr) return 2;
  tk::Interp root(interp);
  test_support::IdlePlatform platform;
  test_support::RecordingDialogs dialogs;
  test_support::StartupParts parts;
  KV510FlasherGUI app(root, platform.platform(), dialogs, parts.carried, parts.pictures);
  test_support::pump_until(
      [&] {
        return root.call({"winfo", "viewable", "."}) == "1";
      },
      std::chrono::seconds(30));
  checks(app, dialogs);
  end_program(failures == 0 ? 0 : 1);
}

}  // namespace zarnu::wine_checks
