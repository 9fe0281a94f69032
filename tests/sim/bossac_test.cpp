/*
 * Runs the real bossac program against a simulated watch in a process of its own. A test brings
 * the watch to its loader, either by a touch at 1200 baud or by starting it there, and hands the
 * loader's port to bossac. The outcome is judged by bossac's exit code and output, by the events
 * the watch reports and by the flash it dumps. The dump is read only after a RESET event or after
 * the watch was stopped.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/system_platform.hpp"
#include "sim/atomic_file.hpp"
#include "sim/firmware_image.hpp"
#include "sim/simulator.hpp"
#include "tests/support/watch_sim_process.hpp"

namespace zarnu {

namespace {

namespace fs = std::filesystem;
using test_support::ProcessResult;
using test_support::WatchSimProcess;

// Read from disk on the first call only; later calls share the same bytes, so the reference stays
// valid for the tests.
const std::vector<std::uint8_t>& sample_firmware() {
  static const auto image = test_support::read_file<std::vector<std::uint8_t>>(SAMPLE_FIRMWARE_BIN);
  return image;
}

// The operations follow the port in the given order, and the result carries both the exit code and
// the output.
ProcessResult bossac(const std::string& port, std::vector<std::string> operations) {
  std::vector<std::string> argv = {BOSSAC_EXE, "--port=" + port, "--usb-port=1"};
  argv.insert(argv.end(), operations.begin(), operations.end());
  return test_support::run_process(argv);
}

// The updater's full run: info, erase, write, verify, reset.
ProcessResult flash_image(const std::string& port, const fs::path& image) {
  return bossac(port,
                {"-i", "-d", "--offset=0x2000", "-i", "-e", "-w", "-v", image.string(), "-R"});
}

// Does not check the range: offset + size must not pass the end of bytes. That is why the tests
// assert the size of the dump before they cut pieces from it.
std::vector<std::uint8_t> slice(const std::vector<std::uint8_t>& bytes, std::size_t offset,
                                std::size_t size) {
  return {bytes.begin() + static_cast<std::ptrdiff_t>(offset),
          bytes.begin() + static_cast<std::ptrdiff_t>(offset + size)};
}

// For a watch that starts in its application; one started with --start-in-loader is waited for
// directly. The touch is sent only after READY, and the port returned is the loader's, which is
// where bossac must connect.
std::string loader_of(WatchSimProcess& watch) {
  const std::string app = watch.wait_for("APP");
  watch.wait_for("READY");
  SystemResetSignal().touch(app, 1200, std::chrono::seconds(1));
  return watch.wait_for("LOADER");
}

TEST(WatchSimWithBossac, FlashesTheSampleFirmwareAndBootsIt) {
  // Pins the sample file, so that a replaced one is noticed here and not in a later comparison.
  ASSERT_EQ(sample_firmware().size(), 170472u);
  WatchSimProcess watch;
  const std::string loader = loader_of(watch);
  ASSERT_NE(loader, "");

  const auto run = flash_image(loader, SAMPLE_FIRMWARE_BIN);
  EXPECT_EQ(run.exit_code, 0) << run.output.substr(0, 2000);
  EXPECT_NE(run.output.find("Verify successful"), std::string::npos);
  EXPECT_EQ(watch.wait_for("RESET"), "RESET");
  // wait_for passes over other events, next_event does not: the port has to vanish directly after
  // the reset.
  EXPECT_EQ(watch.next_event(), "GONE " + loader);
  const std::string app = watch.wait_for("APP");
  EXPECT_NE(app, "");
  EXPECT_EQ(watch.ports(), app + "\t" + sim::kApplicationDescription + "\n");

  const auto flash = test_support::read_file<std::vector<std::uint8_t>>(watch.dump_file());
  ASSERT_EQ(flash.size(), sim::kFlashSize);
  // The application starts at 0x2000, 8 KiB into the flash. Everything below belongs to the loader
  // and must be the same as before the run.
  EXPECT_EQ(slice(flash, 0x2000, sample_firmware().size()), sample_firmware());
  EXPECT_EQ(slice(flash, 0, 0x2000), sim::make_image(sim::kLoaderImage)) << "loader damaged";
}

TEST(WatchSimWithBossac, CorruptedWriteFailsVerifyAndSkipsTheReset) {
  WatchSimProcess watch({"--start-in-loader", "--corrupt-write"});
  const std::string loader = watch.wait_for("LOADER");
  const auto run = flash_image(loader, SAMPLE_FIRMWARE_BIN);
  // Exit code 2 stands for a failed verify here, while a broken connection gives 1 in the test of
  // the hung loader.
  EXPECT_EQ(run.exit_code, 2) << run.output.substr(0, 2000);
  EXPECT_NE(run.output.find("Verify failed"), std::string::npos);
  // No reset took place that could be waited for, so stopping the watch comes before reading the
  // dump.
  EXPECT_EQ(watch.stop(), 0);
  const auto flash = test_support::read_file<std::vector<std::uint8_t>>(watch.dump_file());
  ASSERT_EQ(flash.size(), sim::kFlashSize);
  // The bytes really differ in the flash, so the failed verify was not a mere reading error.
  EXPECT_NE(slice(flash, 0x2000, sample_firmware().size()), sample_firmware());
}

TEST(WatchSimWithBossac, WriteAtZeroIsStoppedOnlyByBootProtection) {
  // Without an offset the image starts at 0, over the loader. With 8 KiB protected, 8192 / 64
  // gives 128 pages that refuse it; with no protection the same run succeeds.
  const struct {
    const char* bootprot_kb;
    int exit_code;
    const char* output;
  } cases[] = {{"8", 2, "Page errors: 128"}, {"0", 0, "Verify successful"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bootprot_kb);
    // A new watch per case, since the run changes the flash.
    WatchSimProcess watch({"--start-in-loader", "--bootprot", c.bootprot_kb});
    const std::string loader = watch.wait_for("LOADER");
    const auto run = bossac(loader, {"-e", "-w", "-v", SAMPLE_FIRMWARE_BIN});
    EXPECT_EQ(run.exit_code, c.exit_code) << run.output.substr(0, 2000);
    EXPECT_NE(run.output.find(c.output), std::string::npos);
  }
}

TEST(WatchSimWithBossac, ErasedApplicationBootsBackIntoTheLoader) {
  WatchSimProcess watch;
  const std::string loader = loader_of(watch);
  // The offset keeps the loader out of the erase. With no application left, the reset leads back
  // to the loader, on the same port name.
  const auto run = bossac(loader, {"--offset=0x2000", "-e", "-R"});
  EXPECT_EQ(run.exit_code, 0) << run.output;
  EXPECT_EQ(watch.wait_for("RESET"), "RESET");
  EXPECT_EQ(watch.next_event(), "GONE " + loader);
  EXPECT_EQ(watch.next_event(), "LOADER " + loader);
}

TEST(WatchSimWithBossac, LoaderWithoutExtensionsIsProgrammedThroughNvmctrl) {
  // Small: this path costs bossac dozens of round trips per page.
  const std::vector<std::uint8_t> image = slice(sample_firmware(), 0, 3000);
  WatchSimProcess watch({"--no-extensions"});
  // Placed beside the dump, in a directory that the watch's process object already provides.
  const fs::path file = watch.dump_file().parent_path() / "small.bin";
  sim::write_file_atomically(file, image);
  const std::string loader = loader_of(watch);

  // No -e: bossac erases just the rows it writes, over the dummy application already there.
  const auto run = bossac(loader, {"--offset=0x2000", "-w", "-v", file.string(), "-R"});
  EXPECT_EQ(run.exit_code, 0) << run.output.substr(0, 2000);
  EXPECT_EQ(watch.wait_for("RESET"), "RESET");
  const auto flash = test_support::read_file<std::vector<std::uint8_t>>(watch.dump_file());
  ASSERT_EQ(flash.size(), sim::kFlashSize);
  // 3000 bytes are 46 full pages of 64 bytes and 56 bytes of another, so a partly filled last page
  // is covered too. Only the image's own length is compared.
  EXPECT_EQ(slice(flash, 0x2000, image.size()), image);
}

TEST(WatchSimWithBossac, HungLoaderFailsTheRun) {
  WatchSimProcess watch({"--start-in-loader", "--silent-after", "16"});
  const std::string loader = watch.wait_for("LOADER");
  const auto run = flash_image(loader, SAMPLE_FIRMWARE_BIN);
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_NE(run.output.find("SAM-BA operation failed"), std::string::npos) << run.output;
}

TEST(WatchSimWithBossac, DelayedRepliesStillIdentifyTheChip) {
  WatchSimProcess watch({"--start-in-loader", "--reply-delay-ms", "20"});
  const std::string loader = watch.wait_for("LOADER");
  const auto run = bossac(loader, {"-i"});
  EXPECT_EQ(run.exit_code, 0) << run.output;
  EXPECT_NE(run.output.find("Device       : ATSAMD21x18"), std::string::npos) << run.output;
}

}  // namespace

}  // namespace zarnu
