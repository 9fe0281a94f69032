// The program ended while its bossac writes, then started again at once: the tool that goes on
// keeps every new update away from the watch until it is done, whether the new instance finds the
// same lock (the same runtime directory) or another one (another environment, or another user's).
#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <string>

#include "tests/e2e/demo_process.hpp"
#include "tests/e2e/flash_underway.hpp"

namespace zarnu {

namespace {

using namespace std::chrono_literals;

class ToolOutlivesProgram : public ::testing::TestWithParam<bool> {};

TEST_P(ToolOutlivesProgram, ANewInstanceIsRefusedUntilTheToolIsDone) {
  const bool own_runtime_directory = GetParam();
  e2e::FlashUnderway flash("tool-outlives-program");
  ASSERT_NO_FATAL_FAILURE(flash.start(false, e2e::FlashPhase::write));
  ASSERT_EQ(::kill(flash.demo.pid, SIGKILL), 0);
  ASSERT_TRUE(e2e::wait_exit(flash.demo.pid, 5s)) << "the program did not end";
  flash.demo.reaped = true;
  ASSERT_TRUE(e2e::running(flash.tool.pid)) << "bossac did not outlive the program";

  test_support::SpawnOptions options;
  options.environment = e2e::demo_environment(flash.temp.path());
  if (own_runtime_directory) {
    options.environment[1] = test_support::own_runtime_directory(flash.temp.path() / "other-run");
  }
  const test_support::ProcessResult second =
      test_support::run_process({e2e::demo_named_for(flash.temp.path()).string(), "--ports-file",
                                 flash.watch.ports_file().string(), "--autostart"},
                                options);
  EXPECT_EQ(second.exit_code, 1);
  EXPECT_NE(second.output.find("Fehler: Ein anderes Update läuft bereits."), std::string::npos)
      << second.output;

  e2e::expect_finished_flash(flash.watch);
  flash.tool.reaped = true;
}

INSTANTIATE_TEST_SUITE_P(Locks, ToolOutlivesProgram, ::testing::Bool(), [](const auto& info) {
  return info.param ? "OwnRuntimeDirectory" : "SameRuntimeDirectory";
});

}  // namespace

}  // namespace zarnu
