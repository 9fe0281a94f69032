#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace zarnu::sim {

inline constexpr std::uint32_t kFlashSize = 256 * 1024;
inline constexpr std::uint32_t kPageSize = 64;
inline constexpr std::uint32_t kRowSize = 4 * kPageSize;
inline constexpr std::uint32_t kLockRegionSize = kFlashSize / 16;

// The SAMD21G18A's NOR flash. Programming can only clear bits, erasing sets whole rows to 0xFF.
// Both are refused, silently as on the chip, inside the boot-protected area or a locked region.
class Flash {
 public:
  Flash();

  std::span<const std::uint8_t> bytes() const { return bytes_; }

  // Factory programming: puts data in place whatever the protection and the erase state.
  void load(std::uint32_t address, std::span<const std::uint8_t> data);

  // Both return false when the chip refuses; the flash is then unchanged.
  bool erase_row(std::uint32_t address);
  // Programs data into the page holding `address`; bytes past the page's end are dropped.
  bool program_page(std::uint32_t address, std::span<const std::uint8_t> data);

  // What the chip loads from its fuses at reset. Bit n of lock_bits set = region n unlocked.
  void configure(std::uint32_t protected_size, std::uint16_t lock_bits);
  void set_region_locked(std::uint32_t address, bool locked);
  std::uint16_t lock_bits() const { return lock_bits_; }

 private:
  bool writable(std::uint32_t address) const;

  std::vector<std::uint8_t> bytes_;
  std::uint32_t protected_size_ = 0;
  std::uint16_t lock_bits_ = 0xFFFF;
};

}  // namespace zarnu::sim
