#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "sim/flash.hpp"

namespace zarnu::sim {

inline constexpr std::uint32_t kNvmctrlBase = 0x41004000;
inline constexpr std::uint32_t kNvmctrlSize = 0x100;

// The flash controller: registers, the page buffer and the commands bossac and the loader use.
// Operations finish at once, so INTFLAG.READY is always set.
class Nvmctrl {
 public:
  explicit Nvmctrl(Flash& flash);

  std::uint32_t read(std::uint32_t offset) const;
  // `mask` selects the bits a narrower-than-word store touches.
  void write(std::uint32_t offset, std::uint32_t value, std::uint32_t mask = 0xFFFFFFFF);

  // A CPU store into the flash address space lands in the page buffer.
  void fill_page_buffer(std::uint32_t address, std::span<const std::uint8_t> data);

  // The loader's own routines behind its X and Y commands, built on the same commands.
  void erase_rows_from(std::uint32_t address);
  void program(std::uint32_t address, std::span<const std::uint8_t> data);

  // Fault injection: the next page write that the flash accepts gets one byte inverted.
  void corrupt_next_page_write() { corrupt_next_ = true; }

  void reset();

 private:
  void run_command(std::uint32_t command);
  void write_page(std::uint32_t address);
  void refuse(std::uint16_t status_bit);
  std::uint32_t byte_address() const { return addr_ * 2; }

  Flash& flash_;
  std::array<std::uint8_t, kPageSize> page_buffer_{};
  std::uint32_t ctrlb_ = 0;
  std::uint32_t addr_ = 0;
  std::uint16_t status_ = 0;
  bool error_ = false;
  bool corrupt_next_ = false;
};

}  // namespace zarnu::sim
