/*
 * Checks how log_entry breaks a long line into pieces, each ended by a newline.
 */
#include "text/log_line.hpp"

#include <gtest/gtest.h>

namespace zarnu {

namespace {

TEST(LogEntry, BreaksOnlyLinesLongerThanTheLimitAndNeverInsideACharacter) {
  struct Case {
    std::string line;
    std::size_t max_chars;
    std::string entry;
  };
  // The limit counts characters, not bytes: five two-byte letters at limit 2 split as 2, 2 and 1.
  const Case cases[] = {
      {"", 4, "\n"},
      {"abcd", 4, "abcd\n"},
      {"abcde", 4, "abcd\ne\n"},
      {"abcdefghi", 4, "abcd\nefgh\ni\n"},
      {"äöüßé", 2, "äö\nüß\né\n"},
      {"a🔧b", 2, "a🔧\nb\n"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(log_entry(c.line, c.max_chars), c.entry) << c.line;
  }
}

TEST(LogEntry, KeepsEveryByteOfAMegabyteLine) {
  const std::string line(1 << 20, 'x');
  std::string entry = log_entry(line);
  // Only newlines may have been added, so taking them out must give the line back.
  std::erase(entry, '\n');
  EXPECT_EQ(entry, line);
}

}  // namespace

}  // namespace zarnu
