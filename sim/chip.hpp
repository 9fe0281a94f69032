#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "sim/flash.hpp"
#include "sim/nvmctrl.hpp"

namespace zarnu::sim {

inline constexpr std::uint32_t kApplicationStart = 0x2000;
inline constexpr std::uint32_t kSramBase = 0x20000000;
inline constexpr std::uint32_t kSramSize = 32 * 1024;
inline constexpr std::uint32_t kUserRowBase = 0x00804000;
inline constexpr std::uint32_t kUserRowSize = 256;

using UserRow = std::array<std::uint8_t, kUserRowSize>;

// The factory user row, with BOOTPROT set to protect the first `boot_protected_size` bytes
// (0, or a power of two from 512 to 32768).
UserRow make_user_row(std::uint32_t boot_protected_size);

// A SAMD21G18A as the loader and its applets see it: flash, user row, SRAM and the registers
// bossac reads or writes. Unmapped addresses read as 0 and ignore stores.
class Chip {
 public:
  explicit Chip(const UserRow& user_row);
  Chip(const Chip&) = delete;
  Chip& operator=(const Chip&) = delete;

  std::uint8_t read8(std::uint32_t address) const;
  std::uint16_t read16(std::uint32_t address) const;
  std::uint32_t read32(std::uint32_t address) const;
  std::vector<std::uint8_t> read(std::uint32_t address, std::uint32_t size) const;

  void write8(std::uint32_t address, std::uint8_t value);
  void write16(std::uint32_t address, std::uint16_t value);
  void write32(std::uint32_t address, std::uint32_t value);
  void write(std::uint32_t address, std::span<const std::uint8_t> data);

  // Starts the code whose initial SP and PC are the two words at `address`.
  void go(std::uint32_t address);

  Flash& flash() { return flash_; }
  const Flash& flash() const { return flash_; }
  Nvmctrl& nvmctrl() { return nvmctrl_; }

  // True once software has asked for a system reset through AIRCR.
  bool reset_requested() const { return reset_requested_; }
  void reset();
  // What the loader checks at boot to decide whether to start the application.
  bool application_present() const { return read32(kApplicationStart) != 0xFFFFFFFF; }

 private:
  std::uint32_t read_register(std::uint32_t address) const;
  void write_register(std::uint32_t address, std::uint32_t value, std::uint32_t mask);
  void store(std::uint32_t address, std::uint32_t value, unsigned width);
  void run_word_copy_applet(std::uint32_t start);

  Flash flash_;
  Nvmctrl nvmctrl_{flash_};
  UserRow user_row_;
  std::vector<std::uint8_t> sram_;
  bool reset_requested_ = false;
};

}  // namespace zarnu::sim
