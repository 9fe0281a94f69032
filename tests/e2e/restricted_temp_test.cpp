// A temp directory that allows no writing (the files in place from an earlier start) or runs no
// programs: the update runs all the same. The demo runs in a mount namespace of its own, where
// the test's directory is bound over itself with the restriction; nothing else sees it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "tests/e2e/demo_process.hpp"
#include "tests/support/temp_dir.hpp"

namespace zarnu {

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// The files as an earlier start of the demo left them: its own payloads, in its private directory.
void place_earlier_files(const fs::path& private_dir) {
  fs::create_directories(private_dir);
  fs::permissions(private_dir, fs::perms::owner_all);
  fs::copy_file(SAMPLE_FIRMWARE_BIN, private_dir / "firmware.bin");
  fs::permissions(private_dir / "firmware.bin", fs::perms::owner_read | fs::perms::owner_write);
  fs::copy_file(BOSSAC_EXE, private_dir / "bossac.exe");
  fs::permissions(private_dir / "bossac.exe", fs::perms::owner_all);
}

// The demo of temp against the watch, with temp mounted over itself with the mount option.
test_support::ProcessResult run_demo_restricted(const fs::path& temp, const std::string& option,
                                                const test_support::WatchSimProcess& watch) {
  test_support::SpawnOptions options;
  options.environment = e2e::demo_environment(temp);
  const fs::path program = e2e::demo_named_for(temp);
  return test_support::run_process({"/usr/bin/unshare", "--mount", "/bin/sh", "-c",
                                    "dir=$1 option=$2; shift 2; mount --bind \"$dir\" \"$dir\" && "
                                    "mount -o \"remount,bind,$option\" \"$dir\" && exec \"$@\"",
                                    "sh", temp.string(), option, program.string(), "--ports-file",
                                    watch.ports_file().string(), "--autostart"},
                                   options);
}

class RestrictedTemp : public ::testing::TestWithParam<const char*> {};

TEST_P(RestrictedTemp, TheUpdateRunsAllTheSame) {
  if (::geteuid() != 0) GTEST_SKIP() << "a mount of the test's own needs root";
  test_support::WatchSimProcess watch;
  const test_support::TempDir temp("restricted-temp");
  place_earlier_files(temp.path() / "run" / "zarnu-updater");
  const test_support::ProcessResult run = run_demo_restricted(temp.path(), GetParam(), watch);
  EXPECT_EQ(run.exit_code, 0) << run.output;
  e2e::expect_finished_flash(watch);
}

// Without the files of an earlier start the payloads cannot be written: the press says so, and
// why, instead of leaving the user with a file that merely seems to be missing.
TEST(RestrictedTempWithoutFiles, ThePressNamesTheReason) {
  if (::geteuid() != 0) GTEST_SKIP() << "a mount of the test's own needs root";
  test_support::WatchSimProcess watch;
  const test_support::TempDir temp("restricted-temp");
  fs::create_directories(temp.path() / "run" / "zarnu-updater");
  fs::permissions(temp.path() / "run" / "zarnu-updater", fs::perms::owner_all);
  const test_support::ProcessResult run = run_demo_restricted(temp.path(), "ro", watch);
  EXPECT_EQ(run.exit_code, 1) << run.output;
  const fs::path firmware = temp.path() / "run" / "zarnu-updater" / "firmware.bin";
  EXPECT_NE(run.output.find("Fehler: Firmware nicht gefunden!\n\nkann " + firmware.string() +
                            " nicht schreiben: das Dateisystem ist schreibgeschützt\n"),
            std::string::npos)
      << run.output;
  EXPECT_EQ(watch.wait_for("TOUCH", 1s), "") << "the watch was touched";
}

INSTANTIATE_TEST_SUITE_P(Mounts, RestrictedTemp, ::testing::Values("ro", "noexec"),
                         [](const auto& info) {
                           return std::string(info.param) == "ro" ? "ReadOnly" : "NoExec";
                         });

}  // namespace

}  // namespace zarnu
