// Two instances of the program pressed one after the other: the second is refused while the
// first flashes, and the first one's flash holds. Runs the demo program as two processes of one
// user, in one session, with the same temp directory or with different ones.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "tests/e2e/demo_process.hpp"

namespace zarnu {

namespace {

using namespace std::chrono_literals;

class TwoInstances : public ::testing::TestWithParam<bool> {};

TEST_P(TwoInstances, TheSecondIsRefusedWhileTheFirstFlashes) {
  const bool own_temp = GetParam();
  // USB-like latency gives the first update time enough for the second one to start.
  test_support::WatchSimProcess watch({"--reply-delay-ms", "1"});
  const test_support::TempDir temp("two-instances");
  const std::filesystem::path program = e2e::demo_named_for(temp.path());
  const pid_t first = e2e::start_demo(watch, temp.path());
  e2e::KillUnlessReaped first_guard{first};
  ASSERT_FALSE(watch.wait_for("LOADER", 30s).empty()) << "the first update did not start";

  test_support::SpawnOptions options;
  options.environment = e2e::demo_environment(temp.path());
  if (own_temp) {
    std::filesystem::create_directory(temp.path() / "other");
    options.environment[0] = "TMPDIR=" + (temp.path() / "other").string();
  }
  const test_support::ProcessResult second = test_support::run_process(
      {program.string(), "--ports-file", watch.ports_file().string(), "--autostart"}, options);
  EXPECT_EQ(second.exit_code, 1);
  EXPECT_NE(second.output.find("Fehler: Ein anderes Update läuft bereits."), std::string::npos)
      << second.output;

  EXPECT_EQ(test_support::wait_exit_code(first), 0);
  first_guard.reaped = true;
  e2e::expect_finished_flash(watch);
}

INSTANTIATE_TEST_SUITE_P(TempDirectories, TwoInstances, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "OwnTemp" : "SameTemp"; });

}  // namespace

}  // namespace zarnu
