/*
 * Checks the scanner against whatever ports the machine really has, and the choice of a port's
 * description against a fixed table, so only the first test depends on the hardware.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "platform/port_texts_linux.hpp"
#include "platform/system_platform.hpp"

namespace zarnu {

namespace {

// Whatever the system lists is a terminal device that the reset signal and the tool can open by
// that name, each once.
TEST(PortScanner, ListsOnlyTerminalDevicesEachOnce) {
  const std::vector<PortInfo> ports = SystemPortScanner().list_ports();
  // Without a port the loop below would check nothing, so the test counts as skipped, not passed.
  if (ports.empty()) GTEST_SKIP() << "this machine has no serial port to list";
  std::set<std::string> seen;
  for (const PortInfo& port : ports) {
    EXPECT_TRUE(std::filesystem::is_character_file(port.device)) << port.device;
    EXPECT_TRUE(port.device.starts_with("/dev/tty")) << port.device;
    EXPECT_TRUE(seen.insert(port.device).second) << port.device;
  }
}

// A product name that is null or empty falls back to the description, one on a port that is not
// USB is ignored, and a null description gives an empty text.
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

}  // namespace zarnu
