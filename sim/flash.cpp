#include "sim/flash.hpp"

#include <algorithm>
#include <stdexcept>

namespace zarnu::sim {

Flash::Flash() : bytes_(kFlashSize, 0xFF) {}

void Flash::load(std::uint32_t address, std::span<const std::uint8_t> data) {
  if (address > kFlashSize || data.size() > kFlashSize - address) {
    throw std::out_of_range("image does not fit into flash");
  }
  std::ranges::copy(data, bytes_.begin() + address);
}

bool Flash::erase_row(std::uint32_t address) {
  if (!writable(address)) return false;
  const auto row = bytes_.begin() + (address & ~(kRowSize - 1));
  std::fill(row, row + kRowSize, 0xFF);
  return true;
}

bool Flash::program_page(std::uint32_t address, std::span<const std::uint8_t> data) {
  if (!writable(address)) return false;
  const std::size_t room = kPageSize - address % kPageSize;
  const auto target = bytes_.begin() + address;
  for (std::size_t i = 0; i < std::min(room, data.size()); ++i) target[i] &= data[i];
  return true;
}

void Flash::configure(std::uint32_t protected_size, std::uint16_t lock_bits) {
  protected_size_ = protected_size;
  lock_bits_ = lock_bits;
}

void Flash::set_region_locked(std::uint32_t address, bool locked) {
  const auto bit = static_cast<std::uint16_t>(1u << (address / kLockRegionSize));
  lock_bits_ = locked ? static_cast<std::uint16_t>(lock_bits_ & ~bit) : (lock_bits_ | bit);
}

bool Flash::writable(std::uint32_t address) const {
  return address < kFlashSize && address >= protected_size_ &&
         (lock_bits_ >> (address / kLockRegionSize) & 1) != 0;
}

}  // namespace zarnu::sim
