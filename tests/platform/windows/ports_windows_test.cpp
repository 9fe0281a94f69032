#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "platform/system_platform.hpp"

namespace zarnu {

namespace {

using namespace std::chrono_literals;

// The machine may have no serial ports at all; the listing itself must work.
TEST(WindowsPorts, ListsTheSystemsPortsWithoutFailing) {
  std::vector<PortInfo> ports;
  EXPECT_NO_THROW(ports = SystemPortScanner().list_ports());
  // An empty list passes, since the loop then has nothing to check.
  for (const PortInfo& port : ports) EXPECT_TRUE(port.device.starts_with("COM")) << port.device;
}

TEST(WindowsPorts, ResetSignalOnAMissingPortSaysSoInGerman) {
  try {
    SystemResetSignal().touch("COM249", 1200, 1s);
    ADD_FAILURE() << "no exception";
  } catch (const std::runtime_error& error) {
    // Only the start is compared; the reason after the colon is left open.
    EXPECT_TRUE(std::string(error.what()).starts_with("COM249 lässt sich nicht öffnen: "))
        << error.what();
  }
}

TEST(WindowsPorts, NoGroupStandsBetweenTheUserAndAPort) {
  EXPECT_EQ(SystemPortAccess().permission_problem("COM5"), std::nullopt);
}

}  // namespace

}  // namespace zarnu
