/*
 * Drives the simulated chip through its memory bus, as a loader would: writes to controller
 * registers start flash commands, and reads show their effect. The tests cover manual and
 * automatic page writes, the error flags of a refused erase, boot protection taken from the user
 * row, a small copy program started in RAM, and the system reset request.
 */
#include "sim/chip.hpp"

#include <gtest/gtest.h>

namespace zarnu {

namespace {

constexpr std::uint32_t kCtrla = 0x41004000;
constexpr std::uint32_t kCtrlb = 0x41004004;
constexpr std::uint32_t kIntflag = 0x41004014;
constexpr std::uint32_t kStatus = 0x41004018;
constexpr std::uint32_t kAddr = 0x4100401C;
constexpr std::uint32_t kManualWrite = 1u << 7;
// The high byte A5 of a command is the key, the low byte the command itself.
constexpr std::uint32_t kEraseRow = 0xA502;
constexpr std::uint32_t kWritePage = 0xA504;
constexpr std::uint32_t kPageBufferClear = 0xA544;
constexpr std::uint32_t kIntflagError = 1u << 1;
constexpr std::uint32_t kStatusLocke = 1u << 3;
constexpr std::uint32_t kPage = 0x4000;

class ChipTest : public testing::Test {
 protected:
  // The address register counts 16-bit words, so byte address 0x4000 is written as 0x2000. It has
  // to be set first, because the command acts on the address found there.
  void command(std::uint32_t address, std::uint32_t key_and_command) {
    chip.write32(kAddr, address / 2);
    chip.write32(kCtrla, key_and_command);
  }

  // With 8 KiB protected, 0x1F00 lies inside the protected area and kPage at 0x4000 outside.
  sim::Chip chip{sim::make_user_row(8 * 1024)};
};

TEST_F(ChipTest, ManualPageWriteProgramsOnlyOnCommand) {
  chip.write32(kCtrlb, chip.read32(kCtrlb) | kManualWrite);
  chip.write32(kCtrla, kPageBufferClear);
  for (std::uint32_t i = 0; i < sim::kPageSize; i += 4) chip.write32(kPage + i, 0x11223344 + i);
  // The words so far sit in the page buffer only; the flash still reads as erased.
  EXPECT_EQ(chip.read32(kPage), 0xFFFFFFFF);
  command(kPage, kWritePage);
  EXPECT_EQ(chip.read32(kPage), 0x11223344u);
  EXPECT_EQ(chip.read32(kPage + sim::kPageSize - 4), 0x11223344u + sim::kPageSize - 4);
}

TEST_F(ChipTest, AutomaticPageWriteStartsAtTheLastWordOfThePage) {
  chip.write32(kCtrlb, chip.read32(kCtrlb) & ~kManualWrite);
  chip.write32(kPage, 0x01020304);
  EXPECT_EQ(chip.read32(kPage), 0xFFFFFFFF);
  // Writing the last word triggers the programming. The words between were never written and stay
  // at ones.
  chip.write32(kPage + sim::kPageSize - 4, 0x0A0B0C0D);
  EXPECT_EQ(chip.read32(kPage), 0x01020304u);
  EXPECT_EQ(chip.read32(kPage + 4), 0xFFFFFFFF);
}

TEST_F(ChipTest, EraseOfTheBootProtectedAreaFailsWithFlagsOnly) {
  // Loading goes past the protection, which lets the test put zeros where an erase would show.
  chip.flash().load(0x1F00, std::vector<std::uint8_t>(4, 0x00));
  command(0x1F00, kEraseRow);
  EXPECT_EQ(chip.read32(0x1F00), 0u);
  EXPECT_TRUE(chip.read32(kIntflag) & kIntflagError);
  EXPECT_TRUE(chip.read32(kStatus) & kStatusLocke);
  // A flag is cleared by writing a one to it.
  chip.write32(kIntflag, kIntflagError);
  chip.write32(kStatus, kStatusLocke);
  EXPECT_FALSE(chip.read32(kIntflag) & kIntflagError);
  EXPECT_FALSE(chip.read32(kStatus) & kStatusLocke);
}

TEST(ChipBootprot, UserRowSettingDecidesWhatIsProtectedAfterReset) {
  struct Case {
    std::uint32_t protected_size;
    std::uint8_t bootprot_field;
  };
  // The field counts down as the size doubles: 7 is none, 6 is 512 bytes, 2 is 512 << 4 = 8 KiB
  // and 0 is 32 KiB.
  for (const Case& c : {Case{0, 7}, Case{512, 6}, Case{8 * 1024, 2}, Case{32 * 1024, 0}}) {
    SCOPED_TRACE(c.protected_size);
    sim::Chip chip{sim::make_user_row(c.protected_size)};
    EXPECT_EQ(chip.read8(sim::kUserRowBase) & 7, c.bootprot_field);
    chip.flash().load(0, std::vector<std::uint8_t>(64 * 1024, 0x00));
    chip.nvmctrl().erase_rows_from(0);
    EXPECT_EQ(chip.read8(c.protected_size), 0xFF);
    // With nothing protected there is no byte below the border, and the subtraction would wrap.
    if (c.protected_size > 0) {
      EXPECT_EQ(chip.read8(c.protected_size - 1), 0x00);
    }
  }
  EXPECT_THROW(sim::make_user_row(3000), std::invalid_argument);
}

TEST_F(ChipTest, GoRunsTheWordCopyAppletWithItsArguments) {
  constexpr std::uint32_t applet = 0x20004000;
  constexpr std::uint32_t source = 0x20004034;
  chip.write32(applet + 0x20, 0x20008000);  // stack
  chip.write32(applet + 0x24, applet + 1);  // Thumb entry
  chip.write32(applet + 0x28, kPage);
  chip.write32(applet + 0x2C, source);
  chip.write32(applet + 0x30, sim::kPageSize / 4);
  for (std::uint32_t i = 0; i < sim::kPageSize; i += 4) chip.write32(source + i, 0xC0DE0000 + i);
  chip.write32(kCtrlb, chip.read32(kCtrlb) | kManualWrite);
  // Starts from the stack and entry words at 0x20. The copy only fills the page buffer, as manual
  // writing is on, so a page write command must follow.
  chip.go(applet + 0x20);
  command(kPage, kWritePage);
  EXPECT_EQ(chip.read32(kPage + 8), 0xC0DE0008u);
}

TEST_F(ChipTest, OnlyTheKeyedResetRequestResets) {
  // Without the key 05FA in the upper half, or as a 16-bit write, the request is ignored.
  chip.write32(0xE000ED0C, 0x00000004);
  chip.write16(0xE000ED0C, 0x0004);
  EXPECT_FALSE(chip.reset_requested());
  chip.write32(0xE000ED0C, 0x05FA0004);
  EXPECT_TRUE(chip.reset_requested());
  chip.reset();
  EXPECT_FALSE(chip.reset_requested());
}

}  // namespace

}  // namespace zarnu
