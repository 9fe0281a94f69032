/*
 * Feeds loader commands to a simulated chip and checks the reply bytes along with flash, memory
 * and reset state. The monitor keeps its mode and any half-read command between calls of send, so
 * the order of sends within a test matters. The derived fixtures repeat the setup with other
 * MonitorOptions.
 */
#include "sim/samba_monitor.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "sim/crc16_xmodem.hpp"

namespace zarnu {

namespace {

using namespace std::string_literals;

std::span<const std::uint8_t> bytes_of(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

class SambaMonitorTest : public testing::Test {
 protected:
  explicit SambaMonitorTest(sim::MonitorOptions options = {}) : monitor(chip, options) {}

  std::string send(std::string_view input) { return monitor.feed(bytes_of(input)); }

  // Must stay declared before monitor, whose constructor receives it: members are built in
  // declaration order.
  sim::Chip chip{sim::make_user_row(8 * 1024)};
  sim::SambaMonitor monitor;
};

TEST_F(SambaMonitorTest, AnswersTheIdentificationBossacSends) {
  chip.flash().load(0, std::vector<std::uint8_t>{0xFC, 0x7F, 0x00, 0x20});
  // Words come back low byte first. Replies with zero bytes need the s suffix, as a plain literal
  // would end at its first NUL.
  const struct {
    std::string_view command;
    std::string reply;
  } cases[] = {
      {"N#", "\n\r"},
      {"V#", "v2.0 [Arduino:XYZ] Mar 16 2021 12:00:00\n\r"},
      {"w00000000,4#", "\xFC\x7F\x00\x20"s},
      {"wE000ED00,4#", "\x01\xC6\x0C\x41"s},
      {"w41002018,4#", "\x05\x03\x01\x10"s},
      {"w41004018,4#", "\x00\x00\x00\x00"s},
      {"o804001,4#", "\xC7"},
      {"o804006,4#", "\xFF"},
      {"w41004014,4#", "\x01\x00\x00\x00"s},
  };
  for (const auto& c : cases) EXPECT_EQ(send(c.command), c.reply) << c.command;
}

TEST_F(SambaMonitorTest, SDataMayArriveInAnyPieces) {
  // The payload contains #, a comma and S, which must count as data until all eight announced
  // bytes are in.
  const std::string data = "\x00\x01#,S\xFF\x7F\x80"s;
  const std::string input = "S20001000,00000008#" + data + "R20001000,8#";
  for (std::size_t piece = 1; piece <= input.size(); ++piece) {
    std::string reply;
    for (std::size_t at = 0; at < input.size(); at += piece) reply += send(input.substr(at, piece));
    EXPECT_EQ(reply, data) << "pieces of " << piece;
  }
}

TEST_F(SambaMonitorTest, ExtensionsEraseProgramAndChecksum) {
  chip.flash().load(0x1F00, std::vector<std::uint8_t>(0x200, 0x00));
  EXPECT_EQ(send("X00002000#"), "X\n\r");
  EXPECT_EQ(chip.read32(0x2000), 0xFFFFFFFF);
  EXPECT_EQ(chip.read32(0x1FFC), 0u) << "boot-protected loader must survive";

  std::string page(sim::kPageSize, '\0');
  for (std::size_t i = 0; i < page.size(); ++i) page[i] = static_cast<char>(i * 7);
  send("S20004034,00000040#" + page);
  // Length 0 sets the source address; the next Y names the flash target and the number of bytes to
  // program.
  EXPECT_EQ(send("Y20004034,0#"), "Y\n\r");
  EXPECT_EQ(send("Y00002000,00000040#"), "Y\n\r");
  EXPECT_EQ(send("R00002000,40#"), page);

  char expected[16];
  std::snprintf(expected, sizeof expected, "Z%08X#\n\r", sim::crc16_xmodem(bytes_of(page)));
  EXPECT_EQ(send("Z00002000,00000040#"), expected);
}

TEST_F(SambaMonitorTest, ResetRequestStopsTheLoader) {
  EXPECT_EQ(send("WE000ED0C,05FA0004#V#"), "");
  EXPECT_TRUE(chip.reset_requested());
}

TEST_F(SambaMonitorTest, TerminalModeAnswersInText) {
  EXPECT_EQ(send("T#"), "\n\r");
  EXPECT_EQ(send("w00804000,4#"), "\n\r0xd8e0c7fa\n\r>");
  // Leaves terminal mode without a reply, so the next read answers with the raw byte FA, the
  // lowest of 0xd8e0c7fa.
  EXPECT_EQ(send("N#"), "");
  EXPECT_EQ(send("o00804000,4#"), "\xFA");
}

TEST_F(SambaMonitorTest, DisconnectDropsAHalfReceivedCommand) {
  // Two of the four announced bytes are missing; without the disconnect, N# would be taken as
  // those two.
  send("S20001000,00000004#ab");
  monitor.disconnect();
  EXPECT_EQ(send("N#"), "\n\r");
}

class PlainLoaderTest : public SambaMonitorTest {
 protected:
  PlainLoaderTest() : SambaMonitorTest({.extensions = false, .hang_after = {}}) {}
};

TEST_F(PlainLoaderTest, OffersNoExtensions) {
  EXPECT_EQ(send("V#"), "v2.0 Mar 16 2021 12:00:00\n\r");
  // Zeros make an erase visible, since erased flash reads 0xFFFFFFFF.
  chip.flash().load(0x4000, std::vector<std::uint8_t>(4, 0x00));
  EXPECT_EQ(send("X00004000#Y20004034,0#Z00004000,4#"), "");
  EXPECT_EQ(chip.read32(0x4000), 0u);
}

class HangingLoaderTest : public SambaMonitorTest {
 protected:
  HangingLoaderTest() : SambaMonitorTest({.extensions = true, .hang_after = 2}) {}
};

TEST_F(HangingLoaderTest, NeitherActsNorAnswersAfterTheLimit) {
  EXPECT_EQ(send("N#V#"), "\n\rv2.0 [Arduino:XYZ] Mar 16 2021 12:00:00\n\r");
  // N# and V# have used up the limit of 2, so this write must leave the word at 0.
  EXPECT_EQ(send("W20001000,12345678#N#"), "");
  EXPECT_EQ(chip.read32(0x20001000), 0u);
}

}  // namespace

}  // namespace zarnu
