/*
 * Checks how the wording of a flash tool's help text decides the arguments it is run with. The
 * help goes through bossac_convention, and the convention found there goes into flash_arguments
 * together with the tool, file and port. The table cases do this with fixed help texts and compare
 * whole vectors. The InstalledBossac tests run a real bossac instead and judge the vector by the
 * complaints in its output.
 */
#include "update/flash_arguments.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "platform/system_platform.hpp"
#include "tests/support/temp_dir.hpp"

namespace zarnu {

namespace {

using Argv = std::vector<std::string>;

// The lines about -U in the help of the two generations of the tool.
constexpr const char* kHelp1_9 =
    "  -U, --usb-port[=BOOL] force serial port detection to USB if BOOL is 1 [default]\n"
    "                        or to RS-232 if BOOL is 0\n";
// Both help texts offer -U, so that letter alone cannot tell the two apart; the long option's name
// can.
constexpr const char* kHelp1_7 =
    "  -U, --force_usb_port=true/false override USB port autodetection\n";

struct ArgumentCase {
  const char* name;
  std::string help;
  // None: the help names neither convention, so no vector can be chosen.
  std::optional<Argv> argv;
};

TEST(FlashArguments, FollowTheConventionTheHelpShows) {
  const Argv v1_8 = {"/tmp/bossac",
                     "-i",
                     "-d",
                     "--port=/dev/ttyACM1",
                     "--usb-port=1",
                     "--offset=0x2000",
                     "-i",
                     "-e",
                     "-w",
                     "-v",
                     "/tmp/firmware.bin",
                     "-R"};
  // Here the value of -U is a word of its own. In both vectors the firmware file is second to
  // last, the place where fake_bossac.cpp looks for its script.
  const Argv v1_7 = {"/tmp/bossac", "-i", "-d", "--port=/dev/ttyACM1", "-U", "true", "-i",
                     "-e",          "-w", "-v", "/tmp/firmware.bin",   "-R"};
  const std::vector<ArgumentCase> cases = {
      {"1.9 help", kHelp1_9, v1_8},
      {"1.7 help", kHelp1_7, v1_7},
      {"no help at all", "", std::nullopt},
      {"a loader's complaint",
       "bossac: error while loading shared libraries: libstdc++.so.6: cannot open shared object "
       "file: No such file or directory\n",
       std::nullopt},
      {"an unknown tool's help", "Usage: flash [--usb-port=N]\n", std::nullopt},
  };
  for (const ArgumentCase& c : cases) {
    const std::optional<BossacConvention> convention = bossac_convention(c.help);
    // Ends the test on a mismatch, so that c.argv surely holds a vector when it is dereferenced
    // below.
    ASSERT_EQ(convention.has_value(), c.argv.has_value()) << c.name;
    if (!convention) continue;
    EXPECT_EQ(flash_arguments(*convention, "/tmp/bossac", "/tmp/firmware.bin", "/dev/ttyACM1"),
              *c.argv)
        << c.name;
  }
}

// The bossac installed on this machine, run for real.
class InstalledBossac : public ::testing::Test {
 protected:
  // A skip in SetUp also keeps the test body from running, so a machine without the tool reports a
  // skip, not a failure.
  void SetUp() override {
    if (!std::filesystem::exists(kBossac)) GTEST_SKIP() << kBossac << " is not installed";
    firmware_ = temp_.path() / "firmware.bin";
    std::ofstream(firmware_, std::ios::binary) << std::string(256, '\xff');
  }

  // Returns the text the tool printed and drops the result of the run, so the tests judge by
  // wording, not by exit status.
  std::string run(const Argv& argv) {
    std::string output;
    SystemToolRunner().run(
        argv, [&](std::string_view chunk) { output.append(chunk); },
        ToolLimits{std::chrono::seconds(60)});
    return output;
  }

  static constexpr const char* kBossac = BOSSAC_FOR_TESTS;
  // With a port that does not exist, the run ends at the search for the device and flashes
  // nothing.
  static constexpr const char* kMissingPort = "/dev/update-test-no-such-port";
  test_support::TempDir temp_{"update-arguments"};
  std::filesystem::path firmware_;
};

TEST_F(InstalledBossac, AcceptsTheVectorChosenFromItsHelp) {
  const std::optional<BossacConvention> convention = bossac_convention(run({kBossac, "--help"}));
  EXPECT_EQ(convention, BossacConvention::v1_8);
  const std::string output =
      run(flash_arguments(*convention, kBossac, firmware_.string(), kMissingPort));
  EXPECT_EQ(output.find("extra arguments found"), std::string::npos) << output;
  EXPECT_EQ(output.find("unrecognized option"), std::string::npos) << output;
  // This message comes only once the options have been accepted, so it shows that the tool got
  // past reading them.
  EXPECT_NE(output.find(std::string("No device found on ") + kMissingPort), std::string::npos)
      << output;
}

// In the newer help the value of -U is optional, and such a value must be attached to its option.
// The separate word "true" is therefore left over as a second file name beside the firmware.
TEST_F(InstalledBossac, RejectsTheOldVector) {
  const std::string output =
      run(flash_arguments(BossacConvention::v1_7, kBossac, firmware_.string(), kMissingPort));
  EXPECT_NE(output.find("extra arguments found"), std::string::npos) << output;
}

}  // namespace

}  // namespace zarnu
