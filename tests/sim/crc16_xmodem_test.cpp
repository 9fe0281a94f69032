/*
 * Checks the CRC-16/XMODEM sum against the known value for "123456789", and that passing one
 * piece's sum on as the next one's start value gives the sum of the whole.
 */
#include "sim/crc16_xmodem.hpp"

#include <gtest/gtest.h>

#include <string_view>

namespace zarnu {

namespace {

std::span<const std::uint8_t> bytes_of(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

TEST(Crc16Xmodem, MatchesTheCatalogueCheckValue) {
  EXPECT_EQ(sim::crc16_xmodem(bytes_of("123456789")), 0x31C3);
}

TEST(Crc16Xmodem, ContinuesAcrossPieces) {
  const auto whole = sim::crc16_xmodem(bytes_of("123456789"));
  EXPECT_EQ(sim::crc16_xmodem(bytes_of("6789"), sim::crc16_xmodem(bytes_of("12345"))), whole);
}

}  // namespace

}  // namespace zarnu
