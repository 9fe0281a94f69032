/*
 * Checks the flash model without the chip around it: programming, erasing by row, boot protection
 * and region locks. The fixture sets 8 KiB of protection and leaves all regions unlocked. Refused
 * operations report false, and the tests then look at the bytes themselves.
 */
#include "sim/flash.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace zarnu {

namespace {

constexpr std::uint32_t kBootProtected = 8 * 1024;

class FlashTest : public testing::Test {
 protected:
  // A set lock bit means unlocked, so 0xFFFF locks none of the 16 regions.
  void SetUp() override { flash.configure(kBootProtected, 0xFFFF); }

  std::vector<std::uint8_t> at(std::uint32_t address, std::size_t size) const {
    const auto bytes = flash.bytes().subspan(address, size);
    return {bytes.begin(), bytes.end()};
  }

  sim::Flash flash;
};

TEST_F(FlashTest, ProgrammingOnlyClearsBits) {
  // Programming can turn ones into zeros but not back: 0F and F0 leave 00, AA and FF leave AA. The
  // third byte was not written and stays FF.
  ASSERT_TRUE(flash.program_page(0x4000, std::vector<std::uint8_t>{0x0F, 0xAA}));
  ASSERT_TRUE(flash.program_page(0x4000, std::vector<std::uint8_t>{0xF0, 0xFF}));
  EXPECT_EQ(at(0x4000, 3), (std::vector<std::uint8_t>{0x00, 0xAA, 0xFF}));
}

TEST_F(FlashTest, ProgrammingStopsAtThePageEnd) {
  // Starts on the page's last byte, so the second one has no room and must not reach the next
  // page.
  ASSERT_TRUE(flash.program_page(0x4000 + sim::kPageSize - 1, std::vector<std::uint8_t>{0, 0}));
  EXPECT_EQ(at(0x4000 + sim::kPageSize - 1, 2), (std::vector<std::uint8_t>{0x00, 0xFF}));
}

TEST_F(FlashTest, EraseSetsExactlyOneRowToOnes) {
  // Zeros reach one byte beyond the row on both sides, to show an erase that goes too far.
  flash.load(0x4000 - 1, std::vector<std::uint8_t>(sim::kRowSize + 2, 0x00));
  ASSERT_TRUE(flash.erase_row(0x4000 + 17));
  EXPECT_EQ(at(0x4000 - 1, 1)[0], 0x00);
  const auto row = at(0x4000, sim::kRowSize);
  EXPECT_TRUE(std::ranges::all_of(row, [](std::uint8_t byte) { return byte == 0xFF; }));
  EXPECT_EQ(at(0x4000 + sim::kRowSize, 1)[0], 0x00);
}

TEST_F(FlashTest, BootProtectedAreaIsSilentlyLeftAlone) {
  flash.load(0, std::vector<std::uint8_t>(kBootProtected, 0x5A));
  EXPECT_FALSE(flash.erase_row(kBootProtected - sim::kRowSize));
  EXPECT_FALSE(flash.program_page(0, std::vector<std::uint8_t>(sim::kPageSize, 0)));
  EXPECT_EQ(at(0, kBootProtected), std::vector<std::uint8_t>(kBootProtected, 0x5A));
  EXPECT_TRUE(flash.erase_row(kBootProtected));
}

TEST_F(FlashTest, LockedRegionRefusesUntilUnlocked) {
  const std::uint32_t region = 3 * sim::kLockRegionSize;
  flash.set_region_locked(region + 100, true);
  // Any address in a region selects it; region 3 clears bit 3, giving 0xFFF7.
  EXPECT_EQ(flash.lock_bits(), 0xFFFF & ~(1u << 3));
  EXPECT_FALSE(flash.program_page(region, std::vector<std::uint8_t>{0}));
  EXPECT_FALSE(flash.erase_row(region + sim::kLockRegionSize - 1));
  EXPECT_TRUE(flash.erase_row(region + sim::kLockRegionSize));
  flash.set_region_locked(region, false);
  EXPECT_TRUE(flash.program_page(region, std::vector<std::uint8_t>{0}));
  EXPECT_EQ(at(region, 1)[0], 0x00);
}

}  // namespace

}  // namespace zarnu
