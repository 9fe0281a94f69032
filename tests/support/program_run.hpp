// The real updater as a child process: started with a temp directory of the test's own, watched
// until its window maps or it ends, then ended.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>

namespace zarnu::test_support {

struct ProgramRun {
  bool window_mapped = false;
  // Where it ended by itself before its window mapped.
  std::optional<int> exit_status;
  std::string standard_output;
  std::string standard_error;
  // The most memory it held, resident, until its window mapped (VmHWM); none if it never mapped.
  std::optional<long> peak_memory_kb;
};

// For a failure message: how the run went.
std::string describe(const ProgramRun& run);

struct ProgramStart {
  std::filesystem::path program;  // its file name is the instance name of its window
  std::filesystem::path tmpdir;   // given as TMPDIR
  bool with_display = true;       // without, DISPLAY is unset
  std::chrono::seconds limit{60};
};

ProgramRun run_until_window(const ProgramStart& start);

}  // namespace zarnu::test_support
