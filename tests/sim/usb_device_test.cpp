// The pure parts of the USB device front end: the descriptors the host's cdc_acm must accept,
// and the firmware's reading of the line settings.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "sim/cdc_line_state.hpp"
#include "sim/usb_descriptors.hpp"

namespace zarnu {

namespace {

using sim::UsbSpeed;

struct Descriptor {
  std::uint8_t type;
  std::uint8_t subtype;  // a class descriptor's subtype, an endpoint's address
};

// Walks the chain as the host's parser does: every length in range, the chain ending exactly.
std::vector<Descriptor> walk(const std::vector<std::uint8_t>& bytes) {
  std::vector<Descriptor> chain;
  for (std::size_t at = 0; at < bytes.size();) {
    const std::uint8_t length = bytes[at];
    // gtest's ASSERT macros need a void function, so these checks only record the failure and the
    // break below ends the walk.
    EXPECT_GE(length, 2u) << "at " << at;
    EXPECT_LE(at + length, bytes.size()) << "at " << at;
    // A length of 0 would loop for ever, 1 leaves no room for the type byte, and one past the end
    // would read outside the vector.
    if (length < 2 || at + length > bytes.size()) break;
    chain.push_back({bytes[at + 1], length > 2 ? bytes[at + 2] : std::uint8_t{0}});
    at += length;
  }
  return chain;
}

TEST(UsbDescriptors, TheConfigurationIsAWholeCdcAcmFunction) {
  for (const UsbSpeed speed : {UsbSpeed::kFull, UsbSpeed::kHigh}) {
    const auto bytes = sim::configuration_descriptor(speed);
    ASSERT_GE(bytes.size(), 9u);
    // The total length is stored low byte first: 75 bytes would be 4B 00. It must cover the whole
    // chain, not just the leading configuration descriptor.
    EXPECT_EQ(bytes[2] | bytes[3] << 8, static_cast<int>(bytes.size()));
    std::vector<std::pair<int, int>> chain;
    for (const Descriptor& d : walk(bytes)) chain.emplace_back(d.type, d.subtype);
    // Both speeds must give this same chain in this order. The third byte of the configuration
    // descriptor is the low half of its total length, so it is taken from bytes instead of being
    // fixed here.
    const std::vector<std::pair<int, int>> expected{
        {0x02, bytes[2]},  // configuration
        {0x0B, 0},         // interface association of interfaces 0 and 1
        {0x04, 0},         // communication interface
        {0x24, 0x00},      // header
        {0x24, 0x01},      // call management
        {0x24, 0x02},      // ACM
        {0x24, 0x06},      // union
        {0x05, sim::kNotifyEndpoint},
        {0x04, 1},  // data interface
        {0x05, sim::kBulkOutEndpoint},
        {0x05, sim::kBulkInEndpoint},
    };
    EXPECT_EQ(chain, expected);
  }
}

TEST(UsbDescriptors, BulkPacketsFollowTheSpeed) {
  const auto full = sim::endpoint_descriptor(sim::kBulkInEndpoint, UsbSpeed::kFull);
  const auto high = sim::endpoint_descriptor(sim::kBulkInEndpoint, UsbSpeed::kHigh);
  EXPECT_EQ(full[4] | full[5] << 8, 64);
  // The packet size is low byte first as well: 512 is 00 02, so byte 5 contributes 2 << 8.
  EXPECT_EQ(high[4] | high[5] << 8, 512);
}

TEST(UsbDescriptors, StringsAreUtf16AndTheDeviceNamesThem) {
  const sim::UsbIdentity identity{0x1209, 0x7157, "zarnu", "QV7 Zero Watch", "QV7-0001"};
  const auto device = sim::device_descriptor(identity);
  ASSERT_EQ(device.size(), 18u);
  EXPECT_EQ(device[8] | device[9] << 8, 0x1209);
  EXPECT_EQ(device[10] | device[11] << 8, 0x7157);
  EXPECT_EQ((std::vector<int>{device[14], device[15], device[16]}), (std::vector<int>{1, 2, 3}));

  // The index comes from the device descriptor, which ties the number announced there to the
  // string actually served.
  const auto product = sim::string_descriptor(identity, device[15]);
  ASSERT_TRUE(product);
  // Two header bytes, then two for each character: the 14 characters of this product name give 30
  // bytes. The text is ASCII, so every high byte is 0.
  ASSERT_EQ(product->size(), 2 + 2 * identity.product.size());
  std::string text;
  for (std::size_t i = 2; i < product->size(); i += 2) {
    EXPECT_EQ((*product)[i + 1], 0);
    text += static_cast<char>((*product)[i]);
  }
  EXPECT_EQ(text, identity.product);
  // Index 0 is the list of languages, here the single entry 0x0409, and 4 lies past the three
  // strings.
  EXPECT_EQ(sim::string_descriptor(identity, 0), (std::vector<std::uint8_t>{4, 3, 0x09, 0x04}));
  EXPECT_EQ(sim::string_descriptor(identity, 4), std::nullopt);
}

// Builds the seven-byte CDC line coding: the rate low byte first, then one stop bit, no parity and
// 8 data bits. 1200 is 0x04B0, giving B0 04 00 00 00 00 08.
std::vector<std::uint8_t> coding(std::uint32_t baud) {
  return {static_cast<std::uint8_t>(baud),
          static_cast<std::uint8_t>(baud >> 8),
          static_cast<std::uint8_t>(baud >> 16),
          static_cast<std::uint8_t>(baud >> 24),
          0,
          0,
          8};
}

// The order the host's driver sends the requests in, and where the loader is asked for.
TEST(CdcLineState, TheLoaderIsAskedForAt1200BaudWithDtrDown) {
  // An empty optional means that request is not sent, so line keeps the earlier value. The steps
  // share one object and depend on their order.
  struct Step {
    const char* what;
    std::optional<std::uint32_t> baud;
    std::optional<std::uint16_t> lines;
    bool asks;
  };
  // Bit 0 of lines is DTR and bit 1 is RTS. 0x0002 therefore still has DTR down and asks for the
  // loader, while 0x0003 at 1200 baud does not.
  const std::vector<Step> steps{
      {"probe: 9600", 9600, std::nullopt, false},
      {"open: DTR and RTS up", std::nullopt, 0x0003, false},
      {"1200 baud while open", 1200, std::nullopt, false},
      {"close: DTR down", std::nullopt, 0x0000, true},
      {"opened again", std::nullopt, 0x0003, false},
      {"DTR down at 115200", 115200, 0x0000, false},
      {"RTS alone at 1200", 1200, 0x0002, true},
  };
  sim::CdcLineState line;
  EXPECT_EQ(line.baud(), 9600u);
  for (const Step& step : steps) {
    if (step.baud) line.set_line_coding(coding(*step.baud));
    if (step.lines) line.set_control_lines(*step.lines);
    EXPECT_EQ(line.asks_for_loader(), step.asks) << step.what;
  }
  EXPECT_EQ(line.line_coding()[6], 8);
}

}  // namespace

}  // namespace zarnu
