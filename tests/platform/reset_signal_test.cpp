/*
 * Touches a pseudo-terminal and compares its settings before and after, so that a change to any
 * other flag shows up. A device that cannot be opened or set, or an odd baud rate, must throw with
 * the exact text.
 */
#include <gtest/gtest.h>
#include <termios.h>
#include <unistd.h>

#include <stdexcept>
#include <string>

#include "platform/port_texts_linux.hpp"
#include "platform/system_platform.hpp"
#include "tests/support/pseudo_terminal.hpp"

namespace zarnu {

namespace {

using namespace std::chrono_literals;

class PseudoTerminal : public testing::Test {
 protected:
  termios settings() const { return terminal_.settings(); }

  test_support::PseudoTerminal terminal_;
  // Refers into terminal_, so it must stay declared after it: members are initialised in that
  // order.
  const std::string& slave_path_ = terminal_.path();
};

TEST_F(PseudoTerminal, TouchSetsBaudRateReadTimeoutAndHangupOnCloseAndNothingElse) {
  // A pseudo-terminal starts without HUPCL, as a port does after "stty -hupcl".
  const termios before = settings();
  // Had the terminal these values already, the checks after the touch would pass without it.
  ASSERT_NE(cfgetospeed(&before), B1200);
  ASSERT_EQ(before.c_cflag & HUPCL, 0u);

  // Its refusal to drop DTR (it has no modem lines) is no failure.
  SystemResetSignal().touch(slave_path_, 1200, 1s);

  const termios after = settings();
  EXPECT_EQ(cfgetospeed(&after), B1200);
  EXPECT_EQ(cfgetispeed(&after), B1200);
  EXPECT_NE(after.c_cflag & HUPCL, 0u) << "closing would leave DTR up";
  EXPECT_EQ(after.c_cc[VMIN], 0);
  // VTIME counts tenths of a second, so the 1 s given to touch() becomes 10.
  EXPECT_EQ(after.c_cc[VTIME], 10);
  EXPECT_EQ(after.c_iflag, before.c_iflag);
  EXPECT_EQ(after.c_oflag, before.c_oflag);
  EXPECT_EQ(after.c_lflag, before.c_lflag);
  // The speed lives in c_cflag too, so its bits are masked out before the rest is compared.
  const tcflag_t touched_bits = CBAUD | CIBAUD | HUPCL;
  EXPECT_EQ(after.c_cflag & ~touched_bits, before.c_cflag & ~touched_bits);
}

TEST_F(PseudoTerminal, TouchFailuresSayWhatWentWrongInGerman) {
  // /dev/null can be opened but is no terminal, so it fails one step later than the missing
  // device.
  const struct {
    std::string device;
    int baud;
    std::string expected;
  } cases[] = {
      {"/dev/gibt-es-nicht", 1200, "/dev/gibt-es-nicht lässt sich nicht öffnen: nicht vorhanden"},
      {"/dev/null", 1200, "/dev/null lässt sich nicht einstellen: für dieses Gerät nicht möglich"},
      {slave_path_, 1234, "Baudrate 1234 wird nicht unterstützt"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.device);
    try {
      SystemResetSignal().touch(c.device, c.baud, 1s);
      ADD_FAILURE() << "no exception";
    } catch (const std::runtime_error& error) {
      EXPECT_EQ(error.what(), c.expected);
    }
  }
}

}  // namespace

}  // namespace zarnu
