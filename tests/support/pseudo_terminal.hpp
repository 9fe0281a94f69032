// A real pseudo-terminal for the tests of what opens a port. The master stays open, so that the
// settings that the code under test left on the slave can be read back.
#pragma once

#include <gtest/gtest.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <stdexcept>
#include <string>

namespace zarnu::test_support {

class PseudoTerminal {
 public:
  PseudoTerminal() {
    char name[256];
    int slave = -1;
    if (::openpty(&master_, &slave, name, nullptr, nullptr) != 0) {
      throw std::runtime_error("openpty failed");
    }
    ::close(slave);
    path_ = name;
  }
  ~PseudoTerminal() { ::close(master_); }
  PseudoTerminal(const PseudoTerminal&) = delete;
  PseudoTerminal& operator=(const PseudoTerminal&) = delete;

  // The slave's name, by which the code under test opens it.
  const std::string& path() const { return path_; }

  termios settings() const {
    termios current{};
    EXPECT_EQ(::tcgetattr(master_, &current), 0);
    return current;
  }

 private:
  int master_ = -1;
  std::string path_;
};

}  // namespace zarnu::test_support
