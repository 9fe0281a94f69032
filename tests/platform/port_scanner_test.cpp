#include <gtest/gtest.h>

#include "platform/serial_ports.hpp"

namespace {

// The machine may have no serial ports at all; the listing itself must work.
TEST(PortScanner, ListsTheSystemsPortsWithoutFailing) {
  std::vector<PortInfo> ports;
  EXPECT_NO_THROW(ports = SystemPortScanner().list_ports());
  for (const PortInfo& port : ports) EXPECT_FALSE(port.device.empty());
}

TEST(PortScanner, UsbProductNamesAUsbPortElseTheDescription) {
  const struct {
    bool is_usb;
    const char* usb_product;
    const char* description;
    const char* expected;
  } cases[] = {
      {true, "Arduino Zero", "ttyACM0", "Arduino Zero"},
      {true, "", "ttyACM0", "ttyACM0"},
      {true, nullptr, "ttyACM0", "ttyACM0"},
      {false, "Arduino Zero", "ttyS0", "ttyS0"},
      {false, nullptr, nullptr, ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(choose_port_description(c.is_usb, c.usb_product, c.description), c.expected)
        << c.is_usb << " " << (c.usb_product ? c.usb_product : "(null)");
  }
}

}  // namespace
