/*
 * Checks the conversion between UTF-8 and UTF-16 in both directions, and the German texts given
 * for Windows error codes. Both tests walk a table and name the current row with SCOPED_TRACE, so
 * a failure tells which case broke.
 */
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
  // The byte 0xFF never occurs in UTF-8, so it becomes one U+FFFD and its neighbours survive. The
  // literal is split because the b would otherwise be read as part of the hex escape.
  EXPECT_EQ(to_utf16("a\xff"
                     "b"),
            L"a\ufffdb");
  // A high surrogate without its partner is repaired the same way; EF BF BD is U+FFFD in UTF-8.
  EXPECT_EQ(to_utf8(std::wstring(L"a") + wchar_t(0xD800) + L"b"),
            "a\xef\xbf\xbd"
            "b");
}

// The same words as the POSIX build gives the same reason, whatever the system's language.
TEST(Win32Text, ErrorTextsAreGerman) {
  // The last code has no text of its own and falls back to its decimal number: 0x2FFFFFFF is
  // 805306367.
  const struct {
    DWORD code;
    const char* text;
  } cases[] = {
      {ERROR_ACCESS_DENIED, "Zugriff verweigert"},
      {ERROR_FILE_NOT_FOUND, "nicht vorhanden"},
      {ERROR_PATH_NOT_FOUND, "nicht vorhanden"},
      {ERROR_SHARING_VIOLATION, "wird gerade von einem anderen Programm benutzt"},
      {ERROR_DISK_FULL, "kein Platz mehr auf dem Datenträger"},
      {ERROR_GEN_FAILURE, "Ein-/Ausgabefehler"},
      {ERROR_SEM_TIMEOUT, "Zeitüberschreitung"},
      {0x2FFFFFFF, "Systemfehler 805306367"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(win32_error_text(c.code), c.text);
  }
}

}  // namespace

}  // namespace zarnu
