// Words for the fake tool (tests/support/fake_tool.cpp), which stands in for bossac and other
// programs in the tests.
#pragma once

#include <string>
#include <string_view>

namespace zarnu::test_support {

// The bytes as the fake tool's "out" and "err" take them: two hex digits each.
inline std::string hex(std::string_view bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text;
  for (const unsigned char byte : bytes) {
    text += kDigits[byte >> 4];
    text += kDigits[byte & 0xf];
  }
  return text;
}

}  // namespace zarnu::test_support
