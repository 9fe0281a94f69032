#include "sim/usb_descriptors.hpp"

#include <stdexcept>

namespace zarnu::sim {

namespace {

constexpr std::uint8_t kDeviceType = 1;
constexpr std::uint8_t kConfigurationType = 2;
constexpr std::uint8_t kStringType = 3;
constexpr std::uint8_t kInterfaceType = 4;
constexpr std::uint8_t kEndpointType = 5;
constexpr std::uint8_t kAssociationType = 0x0B;
constexpr std::uint8_t kClassInterfaceType = 0x24;

constexpr std::uint8_t kCommunicationClass = 0x02;
constexpr std::uint8_t kAcmSubclass = 0x02;
constexpr std::uint8_t kAtCommandsProtocol = 0x01;
constexpr std::uint8_t kDataClass = 0x0A;

constexpr std::uint8_t kBulk = 0x02;
constexpr std::uint8_t kInterrupt = 0x03;
constexpr std::uint16_t kNotifyPacketSize = 16;

void append16(std::vector<std::uint8_t>& bytes, std::uint16_t value) {
  bytes.push_back(static_cast<std::uint8_t>(value & 0xFF));
  bytes.push_back(static_cast<std::uint8_t>(value >> 8));
}

// One byte at a time: GCC 12 sees a false overflow in a range insert of these short vectors.
void append(std::vector<std::uint8_t>& bytes, const std::vector<std::uint8_t>& more) {
  for (const std::uint8_t byte : more) bytes.push_back(byte);
}

std::vector<std::uint8_t> interface(std::uint8_t number, std::uint8_t endpoints,
                                    std::uint8_t interface_class, std::uint8_t subclass,
                                    std::uint8_t protocol) {
  return {9, kInterfaceType, number, 0, endpoints, interface_class, subclass, protocol, 0};
}

std::vector<std::uint8_t> cdc_functional_descriptors() {
  return {
      5, kClassInterfaceType, 0x00, 0x10, 0x01,  // header, CDC 1.10
      5, kClassInterfaceType, 0x01, 0x01, 1,     // call management: data interface 1
      4, kClassInterfaceType, 0x02, 0x06,        // ACM: line coding, line state and break
      5, kClassInterfaceType, 0x06, 0,    1,     // union: master 0, slave 1
  };
}

// UTF-16LE of an ASCII text, which is all the board's strings hold.
std::vector<std::uint8_t> string_of(const std::string& text) {
  if (text.size() > 126) throw std::invalid_argument("USB string longer than 126 characters");
  std::vector<std::uint8_t> bytes{static_cast<std::uint8_t>(2 + 2 * text.size()), kStringType};
  for (const char c : text) append16(bytes, static_cast<unsigned char>(c));
  return bytes;
}

}  // namespace

std::uint16_t bulk_packet_size(UsbSpeed speed) { return speed == UsbSpeed::kHigh ? 512 : 64; }

std::vector<std::uint8_t> device_descriptor(const UsbIdentity& identity) {
  std::vector<std::uint8_t> bytes{18, kDeviceType};
  append16(bytes, 0x0200);
  // Class, subclass and protocol of a device whose functions come in interface associations.
  bytes.insert(bytes.end(), {0xEF, 0x02, 0x01, 64});
  append16(bytes, identity.vendor_id);
  append16(bytes, identity.product_id);
  append16(bytes, 0x0100);
  bytes.insert(bytes.end(), {1, 2, 3, 1});
  return bytes;
}

std::vector<std::uint8_t> endpoint_descriptor(std::uint8_t address, UsbSpeed speed) {
  const bool notify = address == kNotifyEndpoint;
  std::vector<std::uint8_t> bytes{7, kEndpointType, address, notify ? kInterrupt : kBulk};
  append16(bytes, notify ? kNotifyPacketSize : bulk_packet_size(speed));
  // The interrupt endpoint's interval: 16 ms, in frames at full speed, as 2^(n-1) microframes
  // at high speed.
  bytes.push_back(notify ? (speed == UsbSpeed::kHigh ? 8 : 16) : 0);
  return bytes;
}

std::vector<std::uint8_t> configuration_descriptor(UsbSpeed speed) {
  std::vector<std::uint8_t> body;
  append(body,
         {8, kAssociationType, 0, 2, kCommunicationClass, kAcmSubclass, kAtCommandsProtocol, 0});
  append(body, interface(0, 1, kCommunicationClass, kAcmSubclass, kAtCommandsProtocol));
  append(body, cdc_functional_descriptors());
  append(body, endpoint_descriptor(kNotifyEndpoint, speed));
  append(body, interface(1, 2, kDataClass, 0, 0));
  append(body, endpoint_descriptor(kBulkOutEndpoint, speed));
  append(body, endpoint_descriptor(kBulkInEndpoint, speed));

  std::vector<std::uint8_t> bytes{9, kConfigurationType};
  append16(bytes, static_cast<std::uint16_t>(9 + body.size()));
  // Two interfaces, bus powered, 100 mA.
  bytes.insert(bytes.end(), {2, kConfigurationValue, 0, 0x80, 50});
  append(bytes, body);
  return bytes;
}

std::optional<std::vector<std::uint8_t>> string_descriptor(const UsbIdentity& identity,
                                                           std::uint8_t index) {
  switch (index) {
    case 0:
      return std::vector<std::uint8_t>{4, kStringType, 0x09, 0x04};  // US English
    case 1:
      return string_of(identity.maker);
    case 2:
      return string_of(identity.product);
    case 3:
      return string_of(identity.serial);
    default:
      return std::nullopt;
  }
}

}  // namespace zarnu::sim
