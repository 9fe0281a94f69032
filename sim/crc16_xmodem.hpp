#pragma once

#include <cstdint>
#include <span>

namespace zarnu::sim {

// CRC-16/XMODEM, as the loader's Z command computes it: polynomial 0x1021, MSB first, no final
// XOR. Pass the previous result as `crc` to continue over several pieces.
std::uint16_t crc16_xmodem(std::span<const std::uint8_t> data, std::uint16_t crc = 0);

}  // namespace zarnu::sim
