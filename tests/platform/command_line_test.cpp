#include "platform/command_line.hpp"

#include <gtest/gtest.h>

#include <stdexcept>

#include "tests/platform/command_line_cases.hpp"

namespace zarnu {

namespace {

TEST(WindowsCommandLine, QuotesEachArgumentSoThatItParsesBackUnchanged) {
  for (const CommandLineCase& c : kCommandLineCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(windows_command_line(c.argv), c.line);
  }
}

TEST(WindowsCommandLine, RefusesWhatNoCommandLineCanCarry) {
  EXPECT_THROW(windows_command_line({}), std::invalid_argument);
  EXPECT_THROW(windows_command_line({"C:\\a\"b.exe", "-i"}), std::invalid_argument);
}

}  // namespace

}  // namespace zarnu
