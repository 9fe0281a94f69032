// The real program with payloads of the shipped sizes, started as a user starts it: the files it
// leaves and the lines it prints, on a first start, on later ones and when it ends early.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "support/program_run.hpp"
#include "tests/support/files.hpp"
#include "tests/support/temp_dir.hpp"

namespace zarnu {

namespace fs = std::filesystem;

namespace {

const std::string kLines = "Firmware extrahiert: 170472 Bytes\nBossac extrahiert: 11804064 Bytes\n";

using test_support::read_file;

ino_t inode_of(const fs::path& file) {
  struct stat info {};
  return lstat(file.c_str(), &info) == 0 ? info.st_ino : 0;
}

class ProgramPayloads : public ::testing::Test {
 protected:
  void SetUp() override {
    tmpdir = dir.path() / "tmp";
    fs::create_directory(tmpdir);
    // Its window is told by this name: the fixture's other tests may run beside it.
    program = dir.path() / ("updater-with-payloads-" + std::to_string(getpid()));
    fs::copy_file(UPDATER_EXE, program);
    private_dir = tmpdir / ("zarnu-updater-" + std::to_string(geteuid()));
    firmware = private_dir / "firmware.bin";
    bossac = private_dir / "bossac.exe";
  }

  test_support::ProgramRun start(bool with_display = true) {
    return test_support::run_until_window({program, tmpdir, with_display});
  }

  void expect_payloads_in_place() {
    EXPECT_TRUE(read_file(firmware) == read_file(FIRMWARE_INPUT));
    EXPECT_TRUE(read_file(bossac) == read_file(BOSSAC_INPUT));
    EXPECT_EQ(fs::symlink_status(firmware).permissions(),
              fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(fs::symlink_status(bossac).permissions(), fs::perms::owner_all);
  }

  const test_support::TempDir dir{"program-payload"};
  fs::path tmpdir, program, private_dir, firmware, bossac;
};

TEST_F(ProgramPayloads, LaterStartsKeepTheFilesAndPrintTheSameLines) {
  const test_support::ProgramRun first = start();
  ASSERT_TRUE(first.window_mapped) << describe(first);
  EXPECT_EQ(first.standard_output, kLines);
  expect_payloads_in_place();
  const ino_t firmware_inode = inode_of(firmware), bossac_inode = inode_of(bossac);

  const test_support::ProgramRun later = start();
  ASSERT_TRUE(later.window_mapped) << describe(later);
  EXPECT_EQ(later.standard_output, kLines);
  EXPECT_EQ(inode_of(firmware), firmware_inode) << "kept as it lay";
  EXPECT_EQ(inode_of(bossac), bossac_inode) << "kept as it lay";

  // One byte of the tool changed in place, as a foreign hand or a failing disk would.
  {
    std::fstream tool(bossac, std::ios::binary | std::ios::in | std::ios::out);
    tool.seekg(5'000'000);
    const char byte = static_cast<char>(tool.get());
    tool.seekp(5'000'000);
    tool.put(static_cast<char>(byte ^ 1));
  }
  const test_support::ProgramRun after_damage = start();
  ASSERT_TRUE(after_damage.window_mapped) << describe(after_damage);
  EXPECT_EQ(after_damage.standard_output, kLines);
  expect_payloads_in_place();
  EXPECT_EQ(inode_of(firmware), firmware_inode);
}

// Without a display Tk cannot start and the program ends before its window, as it does when the
// image facility is missing: nothing of this start is put in place.
TEST_F(ProgramPayloads, EndingBeforeTheWindowPutsNothingInPlace) {
  fs::create_directory(private_dir);
  fs::permissions(private_dir, fs::perms::owner_all);
  std::ofstream(firmware) << "from an earlier start";

  const test_support::ProgramRun run = start(false);

  EXPECT_FALSE(run.window_mapped);
  EXPECT_EQ(run.exit_status, 1);
  EXPECT_EQ(run.standard_output, "");
  EXPECT_EQ(read_file(firmware), "from an earlier start");
  EXPECT_FALSE(fs::exists(bossac));
  EXPECT_EQ(std::distance(fs::directory_iterator(private_dir), {}), 1) << "nothing half-written";
}

// libX11 keeps the parsed Compose table in the private directory; it ignores the cache for root.
TEST_F(ProgramPayloads, ComposeCacheGoesIntoThePrivateDirectory) {
  if (geteuid() == 0) GTEST_SKIP() << "libX11 uses no Compose cache of its user for root";
  ASSERT_TRUE(start().window_mapped);
  int others = 0;
  for (const fs::directory_entry& entry : fs::directory_iterator(private_dir)) {
    const std::string name = entry.path().filename().string();
    if (name != "firmware.bin" && name != "bossac.exe") ++others;
  }
  EXPECT_EQ(others, 1) << "one cache file";
}

}  // namespace

}  // namespace zarnu
