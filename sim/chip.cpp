/*
 * Models a microcontroller's address space: flash, user row, SRAM and a few registers. Reads build
 * on read8(), which picks the memory by address; write() cuts data into runs that stay within one
 * memory and page. Data written to flash addresses goes to the NVM controller's page buffer, not
 * straight into flash. A reset request only sets a flag, and reset() clears it and applies the
 * user row again.
 */
#include "sim/chip.hpp"

#include <algorithm>
#include <stdexcept>

namespace zarnu::sim {

namespace {

constexpr std::uint32_t kCpuidAddress = 0xE000ED00;
constexpr std::uint32_t kCpuidCortexM0Plus = 0x410CC601;
constexpr std::uint32_t kAircrAddress = 0xE000ED0C;
constexpr std::uint32_t kAircrReadValue = 0xFA050000;
constexpr std::uint32_t kAircrVectKey = 0x05FA;
constexpr std::uint32_t kAircrSysResetReq = 1u << 2;
constexpr std::uint32_t kDsuDidAddress = 0x41002018;
constexpr std::uint32_t kDsuDidSamd21g18a = 0x10010305;
constexpr std::uint32_t kBod33Address = 0x40000834;
constexpr std::uint32_t kBod33Value = 0x0007000A;

// bossac's word-copy applet keeps its arguments right after its code.
constexpr std::uint32_t kAppletDestination = 0x28;
constexpr std::uint32_t kAppletSource = 0x2C;
constexpr std::uint32_t kAppletWords = 0x30;

// The low three bits of the first byte, 0xFA, are 2, so this row protects 256 << 5 = 8192 bytes.
constexpr UserRow kFactoryUserRow = [] {
  UserRow row{};
  row.fill(0xFF);
  const std::uint8_t head[] = {0xFA, 0xC7, 0xE0, 0xD8, 0x5D, 0xFC, 0xFF, 0xFF};
  std::ranges::copy(head, row.begin());
  return row;
}();
constexpr std::uint8_t kBootprotMask = 0x07;
constexpr std::uint8_t kBootprotNone = 0x07;

// 7 turns protection off; below it each step down doubles the size, from 512 bytes at 6 to 32768
// at 0.
std::uint32_t boot_protected_size(std::uint8_t bootprot) {
  return bootprot == kBootprotNone ? 0 : 256u << (kBootprotNone - bootprot);
}

// Subtracting after the lower bound is checked avoids base + size, which could wrap near the top
// of the address space.
bool in(std::uint32_t address, std::uint32_t base, std::uint32_t size) {
  return address >= base && address - base < size;
}

// How many bytes from `address` on belong to the same memory and page.
std::uint32_t run_length(std::uint32_t address) {
  if (address < kFlashSize) return kPageSize - address % kPageSize;
  if (in(address, kUserRowBase, kUserRowSize)) return kUserRowBase + kUserRowSize - address;
  if (in(address, kSramBase, kSramSize)) return kSramBase + kSramSize - address;
  return 1;
}

}  // namespace

UserRow make_user_row(std::uint32_t boot_protected_size_bytes) {
  // Only an exact size is accepted: 8192 is found at code 2, while 1000 matches no code and
  // throws.
  for (std::uint8_t code = 0; code <= kBootprotNone; ++code) {
    if (boot_protected_size(code) == boot_protected_size_bytes) {
      UserRow row = kFactoryUserRow;
      row[0] = static_cast<std::uint8_t>((row[0] & ~kBootprotMask) | code);
      return row;
    }
  }
  throw std::invalid_argument("no BOOTPROT setting protects that size");
}

// reset() runs once the members are initialized, as it derives the flash settings from user_row_.
Chip::Chip(const UserRow& user_row) : user_row_(user_row), sram_(kSramSize, 0) { reset(); }

// SRAM keeps its contents. The user row takes effect only here: the protected size from byte 0,
// and a 16-bit value from bytes 6 and 7, low byte first.
void Chip::reset() {
  reset_requested_ = false;
  nvmctrl_.reset();
  flash_.configure(boot_protected_size(user_row_[0] & kBootprotMask),
                   static_cast<std::uint16_t>(user_row_[6] | user_row_[7] << 8));
}

std::uint8_t Chip::read8(std::uint32_t address) const {
  if (address < kFlashSize) return flash_.bytes()[address];
  if (in(address, kUserRowBase, kUserRowSize)) return user_row_[address - kUserRowBase];
  if (in(address, kSramBase, kSramSize)) return sram_[address - kSramBase];
  // Registers are read as whole words and the wanted byte is shifted down: 0xE000ED01 gives 0xC6
  // out of 0x410CC601.
  return static_cast<std::uint8_t>(read_register(address & ~3u) >> (8 * (address & 3)));
}

std::uint16_t Chip::read16(std::uint32_t address) const {
  return static_cast<std::uint16_t>(read8(address) | read8(address + 1) << 8);
}

std::uint32_t Chip::read32(std::uint32_t address) const {
  return read16(address) | static_cast<std::uint32_t>(read16(address + 2)) << 16;
}

std::vector<std::uint8_t> Chip::read(std::uint32_t address, std::uint32_t size) const {
  std::vector<std::uint8_t> bytes(size);
  for (std::uint32_t i = 0; i < size; ++i) bytes[i] = read8(address + i);
  return bytes;
}

void Chip::write8(std::uint32_t address, std::uint8_t value) { store(address, value, 1); }
void Chip::write16(std::uint32_t address, std::uint16_t value) { store(address, value, 2); }
void Chip::write32(std::uint32_t address, std::uint32_t value) { store(address, value, 4); }

void Chip::store(std::uint32_t address, std::uint32_t value, unsigned width) {
  if (run_length(address) == 1) {
    const unsigned shift = 8 * (address & 3);
    // Shifting a 32-bit value by 32 is undefined, so width 4 has its mask written out. A 16-bit
    // register write at offset 2 of a word gets shift 16 and mask 0xFFFF0000.
    const std::uint32_t mask = width == 4 ? 0xFFFFFFFF : ((1u << (8 * width)) - 1);
    write_register(address & ~3u, value << shift, mask << shift);
    return;
  }
  std::uint8_t bytes[4];
  for (unsigned i = 0; i < width; ++i) bytes[i] = static_cast<std::uint8_t>(value >> (8 * i));
  write(address, std::span(bytes, width));
}

// Data for the user row matches no branch and is dropped. Registers receive single bytes with a
// one-byte mask, so a block written here cannot request a reset, which takes the full mask of
// write32().
void Chip::write(std::uint32_t address, std::span<const std::uint8_t> data) {
  while (!data.empty()) {
    const std::size_t chunk = std::min<std::size_t>(run_length(address), data.size());
    const auto piece = data.first(chunk);
    if (address < kFlashSize) {
      nvmctrl_.fill_page_buffer(address, piece);
    } else if (in(address, kSramBase, kSramSize)) {
      std::ranges::copy(piece, sram_.begin() + (address - kSramBase));
    } else if (!in(address, kUserRowBase, kUserRowSize)) {
      const unsigned shift = 8 * (address & 3);
      write_register(address & ~3u, std::uint32_t{piece[0]} << shift, 0xFFu << shift);
    }
    address += static_cast<std::uint32_t>(chunk);
    data = data.subspan(chunk);
  }
}

void Chip::go(std::uint32_t address) {
  // As in a Cortex-M vector table, the second word is the entry point; its bit 0 marks Thumb code
  // and is not part of the address.
  const std::uint32_t entry = read32(address + 4) & ~1u;
  // bossac's word-copy applet is the only code that runs here; the sim does not execute Thumb.
  if (in(entry, kSramBase, kSramSize)) run_word_copy_applet(entry);
}

// All three arguments are read before the first word is copied. The copy goes through write32(),
// so a destination in flash fills the page buffer.
void Chip::run_word_copy_applet(std::uint32_t start) {
  const std::uint32_t destination = read32(start + kAppletDestination);
  const std::uint32_t source = read32(start + kAppletSource);
  const std::uint32_t words = read32(start + kAppletWords);
  for (std::uint32_t i = 0; i < words; ++i) write32(destination + 4 * i, read32(source + 4 * i));
}

std::uint32_t Chip::read_register(std::uint32_t address) const {
  if (in(address, kNvmctrlBase, kNvmctrlSize)) return nvmctrl_.read(address - kNvmctrlBase);
  switch (address) {
    case kCpuidAddress:
      return kCpuidCortexM0Plus;
    case kAircrAddress:
      return kAircrReadValue;
    case kDsuDidAddress:
      return kDsuDidSamd21g18a;
    case kBod33Address:
      return kBod33Value;
    default:
      return 0;
  }
}

// A reset request needs a full-word write with the key in the upper half, such as 0x05FA0004.
// Writes to other registers outside the NVM controller have no effect.
void Chip::write_register(std::uint32_t address, std::uint32_t value, std::uint32_t mask) {
  if (in(address, kNvmctrlBase, kNvmctrlSize)) {
    nvmctrl_.write(address - kNvmctrlBase, value, mask);
  } else if (address == kAircrAddress && mask == 0xFFFFFFFF && value >> 16 == kAircrVectKey &&
             (value & kAircrSysResetReq)) {
    reset_requested_ = true;
  }
}

}  // namespace zarnu::sim
