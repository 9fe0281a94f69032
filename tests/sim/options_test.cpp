/*
 * Checks how the simulator's command line is read: both ways of giving a value, the defaults of
 * options left out, and the refusal of anything incomplete, misspelt or out of range. A refusal is
 * a UsageError, so a mistake in a test's setup does not quietly start a different simulation.
 */
#include "sim/options.hpp"

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

namespace zarnu {

namespace {

// The arguments are views of string literals in these tests, so they outlive the call.
sim::Options parse(std::vector<std::string_view> arguments) {
  return sim::parse_options(arguments);
}

TEST(Options, TakesValuesAttachedOrSeparate) {
  const auto options = parse({"--ports-file=/tmp/p", "--dump", "/tmp/d", "--silent-after", "12",
                              "--reply-delay-ms=3", "--bootprot=0", "--corrupt-write"});
  EXPECT_EQ(options.ports_file, "/tmp/p");
  EXPECT_EQ(options.dump_file, "/tmp/d");
  EXPECT_EQ(options.silent_after, 12u);
  EXPECT_EQ(options.reply_delay_ms, 3u);
  // Zero is a valid choice here and means no boot protection.
  EXPECT_EQ(options.boot_protected_kb, 0u);
  EXPECT_TRUE(options.corrupt_write);
  EXPECT_FALSE(options.no_extensions);
}

TEST(Options, TakesTheTimingsOfARealHostAndAnotherDevice) {
  const auto plain = parse({"--ports-file=/tmp/p"});
  // An empty optional means the option was not given, which must stay distinct from a given 0:
  // below, 0 is a real delay for the other device.
  EXPECT_EQ(plain.loader_delay_ms, std::nullopt);
  EXPECT_EQ(plain.deaf_ms, 0u);
  EXPECT_EQ(plain.other_device_after_ms, std::nullopt);

  const auto options =
      parse({"--ports-file=/tmp/p", "--loader-delay-ms", "12000", "--deaf-ms=1500",
             "--other-device-after-ms", "0", "--other-device-name", "ttyACM9",
             "--other-device-description=Feather M0 (UF2)", "--other-device-dump", "/tmp/o"});
  EXPECT_EQ(options.loader_delay_ms, 12000u);
  EXPECT_EQ(options.deaf_ms, 1500u);
  EXPECT_EQ(options.other_device_after_ms, 0u);
  EXPECT_EQ(options.other_device_name, "ttyACM9");
  EXPECT_EQ(options.other_device_description, "Feather M0 (UF2)");
  EXPECT_EQ(options.other_device_dump, "/tmp/o");
}

TEST(Options, RejectsWhatWouldSilentlyRunAnotherSetup) {
  // The first two rows lack the required ports file. The others have a missing or empty value, a
  // number that is malformed or negative, a protection size that does not exist, a value on a
  // plain switch, an unknown or stray word, or a name that would lead out of the directory.
  const std::vector<std::vector<std::string_view>> bad = {
      {},
      {"--dump", "/tmp/d"},
      {"--ports-file"},
      {"--ports-file="},
      {"--ports-file", "/tmp/p", "--silent-after", "x"},
      {"--ports-file", "/tmp/p", "--reply-delay-ms=-1"},
      {"--ports-file", "/tmp/p", "--bootprot", "3"},
      {"--ports-file", "/tmp/p", "--corrupt-write=1"},
      {"--ports-file", "/tmp/p", "--corupt-write"},
      {"--ports-file", "/tmp/p", "stray"},
      {"--ports-file", "/tmp/p", "--app-name", "../escape"},
      {"--ports-file", "/tmp/p", "--loader-name", ".."},
      {"--ports-file", "/tmp/p", "--loader-name="},
      {"--ports-file", "/tmp/p", "--loader-delay-ms", "12s"},
      {"--ports-file", "/tmp/p", "--deaf-ms=-1"},
      {"--ports-file", "/tmp/p", "--other-device-name", "../ttyACM0"},
  };
  for (const auto& arguments : bad) {
    EXPECT_THROW(parse(arguments), sim::UsageError) << testing::PrintToString(arguments);
  }
}

}  // namespace

}  // namespace zarnu
