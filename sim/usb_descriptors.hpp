#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zarnu::sim {

// What the host reads of one enumeration of the board: ids and strings.
struct UsbIdentity {
  std::uint16_t vendor_id;
  std::uint16_t product_id;
  std::string maker;
  std::string product;
  std::string serial;
};

// The endpoints of dummy_hcd's controller that the CDC-ACM function uses; gadgetfs wants a
// descriptor's address to name the endpoint file it is written to.
inline constexpr std::uint8_t kNotifyEndpoint = 0x85;
inline constexpr std::uint8_t kBulkInEndpoint = 0x81;
inline constexpr std::uint8_t kBulkOutEndpoint = 0x02;
inline constexpr std::uint8_t kConfigurationValue = 1;

enum class UsbSpeed { kFull, kHigh };

// The bulk endpoints' packet size at the speed.
std::uint16_t bulk_packet_size(UsbSpeed speed);

std::vector<std::uint8_t> device_descriptor(const UsbIdentity& identity);
// The one configuration in full: interface association, communication interface with its
// header, call management, ACM and union descriptors and interrupt endpoint, data interface
// with its bulk endpoints.
std::vector<std::uint8_t> configuration_descriptor(UsbSpeed speed);
// The three endpoint descriptors, each alone, as gadgetfs takes them per endpoint file.
std::vector<std::uint8_t> endpoint_descriptor(std::uint8_t address, UsbSpeed speed);
// String descriptor `index` (0: the language list; 1 maker, 2 product, 3 serial), or none.
std::optional<std::vector<std::uint8_t>> string_descriptor(const UsbIdentity& identity,
                                                           std::uint8_t index);

}  // namespace zarnu::sim
