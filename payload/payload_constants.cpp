#include <cstddef>

#include "payload/payload.hpp"

// Defined by the assembler file that add_payload() generates.
extern "C" const char payload_firmware_begin[], payload_firmware_end[];
extern "C" const char payload_bossac_begin[], payload_bossac_end[];
extern "C" const char payload_name_begin[], payload_name_end[];

namespace zarnu {

namespace {

std::string_view between(const char* begin, const char* end) {
  return {begin, static_cast<std::size_t>(end - begin)};
}

}  // namespace

const std::string_view FIRMWARE_BASE64 = between(payload_firmware_begin, payload_firmware_end);
const std::string_view BOSSAC_BASE64 = between(payload_bossac_begin, payload_bossac_end);
const std::string_view FIRMWARE_NAME = between(payload_name_begin, payload_name_end);

}  // namespace zarnu
