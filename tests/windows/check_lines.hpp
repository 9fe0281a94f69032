// The checks of a program run under Wine: one line each on standard output, which the script
// shows, and the exit status that tells whether one failed.
#pragma once

#include <cstdio>
#include <string>

namespace zarnu::wine_checks {

inline int failures = 0;

inline void check(bool passed, const std::string& what) {
  std::printf("%s: %s\n", passed ? "PASS" : "FAIL", what.c_str());
  std::fflush(stdout);
  if (!passed) ++failures;
}

inline int exit_status() { return failures == 0 ? 0 : 1; }

}  // namespace zarnu::wine_checks
