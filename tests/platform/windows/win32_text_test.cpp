#include "platform/win32_text.hpp"

#include <gtest/gtest.h>

#include <string>

namespace zarnu {

namespace {

TEST(Win32Text, Utf8AndUtf16CarryTheSameTextAndRepairWhatIsBroken) {
  const struct {
    const char* name;
    std::string utf8;
    std::wstring utf16;
  } cases[] = {
      {"empty", "", L""},
      {"ASCII with NUL", std::string("a\0b", 3), std::wstring(L"a\0b", 3)},
      {"umlauts", "Grüße", L"Gr\u00fc\u00dfe"},
      {"beyond the BMP", "\xf0\x9f\x94\xa7", L"\U0001F527"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(to_utf16(c.utf8), c.utf16);
    EXPECT_EQ(to_utf8(c.utf16), c.utf8);
  }
  EXPECT_EQ(to_utf16("a\xff"
                     "b"),
            L"a\ufffdb");
  EXPECT_EQ(to_utf8(std::wstring(L"a") + wchar_t(0xD800) + L"b"),
            "a\xef\xbf\xbd"
            "b");
}

TEST(Win32Text, ErrorTextsAreTheSystemsOwnWithoutTheLineEnd) {
  const std::string missing = win32_error_text(ERROR_FILE_NOT_FOUND);
  EXPECT_FALSE(missing.empty());
  EXPECT_NE(missing.back(), '\n');
  EXPECT_NE(missing, "Fehler 2");
  EXPECT_EQ(win32_error_text(0x2FFFFFFF), "Fehler 805306367");
}

}  // namespace

}  // namespace zarnu
