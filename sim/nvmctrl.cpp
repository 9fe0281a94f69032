#include "sim/nvmctrl.hpp"

#include <algorithm>

namespace zarnu::sim {

namespace {

enum Offset : std::uint32_t {
  kCtrla = 0x00,
  kCtrlb = 0x04,
  kParam = 0x08,
  kIntflag = 0x14,
  kStatus = 0x18,
  kAddr = 0x1C,
  kLock = 0x20,
};

enum Command : std::uint32_t {
  kEraseRow = 0x02,
  kWritePage = 0x04,
  kLockRegion = 0x40,
  kUnlockRegion = 0x41,
  kPageBufferClear = 0x44,
  kSetSecurityBit = 0x45,
};

constexpr std::uint32_t kCommandKey = 0xA5;
constexpr std::uint32_t kParamValue = 0x00031000;  // 64-byte pages, 4096 of them
constexpr std::uint32_t kCtrlbReset = 0x00000082;
constexpr std::uint32_t kCtrlbManualWrite = 1u << 7;
constexpr std::uint32_t kIntflagReady = 1u << 0;
constexpr std::uint32_t kIntflagError = 1u << 1;
constexpr std::uint16_t kStatusLoad = 1u << 1;
constexpr std::uint16_t kStatusProge = 1u << 2;
constexpr std::uint16_t kStatusLocke = 1u << 3;
constexpr std::uint16_t kStatusNvme = 1u << 4;
constexpr std::uint16_t kStatusSecurity = 1u << 8;
constexpr std::uint32_t kAddrMask = 0x003FFFFF;

std::uint32_t merge(std::uint32_t old_value, std::uint32_t value, std::uint32_t mask) {
  return (old_value & ~mask) | (value & mask);
}

}  // namespace

Nvmctrl::Nvmctrl(Flash& flash) : flash_(flash) { reset(); }

void Nvmctrl::reset() {
  page_buffer_.fill(0xFF);
  ctrlb_ = kCtrlbReset;
  addr_ = 0;
  status_ = 0;
  error_ = false;
}

std::uint32_t Nvmctrl::read(std::uint32_t offset) const {
  switch (offset) {
    case kCtrlb:
      return ctrlb_;
    case kParam:
      return kParamValue;
    case kIntflag:
      return kIntflagReady | (error_ ? kIntflagError : 0);
    case kStatus:
      return status_;
    case kAddr:
      return addr_;
    case kLock:
      return flash_.lock_bits();
    default:
      return 0;
  }
}

void Nvmctrl::write(std::uint32_t offset, std::uint32_t value, std::uint32_t mask) {
  value &= mask;
  switch (offset) {
    case kCtrla:
      if ((value >> 8 & 0xFF) == kCommandKey) run_command(value & 0x7F);
      break;
    case kCtrlb:
      ctrlb_ = merge(ctrlb_, value, mask);
      break;
    case kIntflag:
      if (value & kIntflagError) error_ = false;
      break;
    case kStatus:
      status_ &= static_cast<std::uint16_t>(~(value & (kStatusProge | kStatusLocke | kStatusNvme)));
      break;
    case kAddr:
      addr_ = merge(addr_, value, mask) & kAddrMask;
      break;
    default:
      break;
  }
}

void Nvmctrl::fill_page_buffer(std::uint32_t address, std::span<const std::uint8_t> data) {
  if (data.empty()) return;
  for (std::size_t i = 0; i < data.size(); ++i) {
    page_buffer_[(address + i) % kPageSize] = data[i];
  }
  status_ |= kStatusLoad;
  const std::uint32_t last = address + static_cast<std::uint32_t>(data.size()) - 1;
  addr_ = (last / 2) & kAddrMask;
  // Without manual write mode, storing the page's last word starts the page write.
  if (!(ctrlb_ & kCtrlbManualWrite) && last % kPageSize == kPageSize - 1) write_page(last);
}

void Nvmctrl::erase_rows_from(std::uint32_t address) {
  for (std::uint32_t row = address & ~(kRowSize - 1); row < kFlashSize; row += kRowSize) {
    addr_ = row / 2;
    run_command(kEraseRow);
  }
}

void Nvmctrl::program(std::uint32_t address, std::span<const std::uint8_t> data) {
  while (!data.empty()) {
    const std::size_t chunk = std::min<std::size_t>(kPageSize - address % kPageSize, data.size());
    run_command(kPageBufferClear);
    for (std::size_t i = 0; i < chunk; ++i) page_buffer_[(address + i) % kPageSize] = data[i];
    addr_ = address / 2;
    run_command(kWritePage);
    address += static_cast<std::uint32_t>(chunk);
    data = data.subspan(chunk);
  }
}

void Nvmctrl::run_command(std::uint32_t command) {
  const std::uint32_t address = byte_address();
  const bool in_flash = address < kFlashSize;
  switch (command) {
    case kEraseRow:
      if (!in_flash) return refuse(kStatusProge);
      if (!flash_.erase_row(address)) refuse(kStatusLocke);
      break;
    case kWritePage:
      if (!in_flash) return refuse(kStatusProge);
      write_page(address);
      break;
    case kLockRegion:
    case kUnlockRegion:
      if (!in_flash) return refuse(kStatusProge);
      flash_.set_region_locked(address, command == kLockRegion);
      break;
    case kPageBufferClear:
      page_buffer_.fill(0xFF);
      status_ &= static_cast<std::uint16_t>(~kStatusLoad);
      break;
    case kSetSecurityBit:
      status_ |= kStatusSecurity;
      break;
    default:
      refuse(kStatusProge);
      break;
  }
}

void Nvmctrl::write_page(std::uint32_t address) {
  auto data = page_buffer_;
  if (corrupt_next_) data[kPageSize / 2] = static_cast<std::uint8_t>(~data[kPageSize / 2]);
  const std::uint32_t page = address & ~(kPageSize - 1);
  if (flash_.program_page(page, data)) {
    corrupt_next_ = false;
  } else {
    refuse(kStatusLocke);
  }
  page_buffer_.fill(0xFF);
  status_ &= static_cast<std::uint16_t>(~kStatusLoad);
}

void Nvmctrl::refuse(std::uint16_t status_bit) {
  status_ |= status_bit;
  error_ = true;
}

}  // namespace zarnu::sim
