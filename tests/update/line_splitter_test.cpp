/*
 * Checks how output that arrives in arbitrary chunks is cut into lines. Most checks go through
 * split, which feeds all chunks, finishes, and returns the lines handed to the callback. The last
 * test feeds a splitter directly, to see when each line is handed over.
 */
#include "update/line_splitter.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zarnu {

namespace {

struct SplitCase {
  const char* name;
  std::vector<std::string> chunks;
  std::vector<std::string> lines;
};

std::vector<std::string> split(const std::vector<std::string>& chunks) {
  std::vector<std::string> lines;
  LineSplitter splitter([&](std::string_view line) { lines.emplace_back(line); });
  for (const std::string& chunk : chunks) splitter.feed(chunk);
  // Hands over text that has no line end yet; without this call "a\nrest" would give only "a".
  splitter.finish();
  return lines;
}

// A line feed right after a carriage return belongs to the same line end, even when it opens the
// next chunk. In the opposite order the two characters end two lines.
TEST(LineSplitter, CutsAtEveryKindOfLineEnd) {
  const std::vector<SplitCase> cases = {
      {"line feeds", {"a\nb\n"}, {"a", "b"}},
      {"carriage returns", {"a\rb\r"}, {"a", "b"}},
      {"pairs", {"a\r\nb\r\n"}, {"a", "b"}},
      {"pair split across two chunks", {"a\r", "\nb\n"}, {"a", "b"}},
      {"line feed before carriage return ends two lines", {"a\n\rb\n"}, {"a", "", "b"}},
      {"two carriage returns across chunks", {"a\r", "\rb\n"}, {"a", "", "b"}},
      {"line split across chunks", {"ab", "c\nd", "e\n"}, {"abc", "de"}},
      {"empty chunks change nothing", {"", "a", "", "\n", ""}, {"a"}},
      {"empty line", {"\n"}, {""}},
      {"text left at the end is a last line", {"a\nrest"}, {"a", "rest"}},
      {"no output", {}, {}},
      {"a line end at the very end adds no line", {"a\r"}, {"a"}},
      {"character split across chunks stays whole", {"\xC3", "\xA4\n"}, {"\xC3\xA4"}},
      {"progress drawings after a line feed",
       {"Write 64 bytes to flash (1 pages)\n\r[=   ] 3% (1/30 pages)\r[==  ] 6% (2/30 pages)",
        "\nDone\n"},
       {"Write 64 bytes to flash (1 pages)", "", "[=   ] 3% (1/30 pages)", "[==  ] 6% (2/30 pages)",
        "Done"}},
  };
  for (const SplitCase& c : cases) EXPECT_EQ(split(c.chunks), c.lines) << c.name;
}

TEST(LineSplitter, HandsEachLineOverAsSoonAsItEnds) {
  std::vector<std::string> lines;
  LineSplitter splitter([&](std::string_view line) { lines.emplace_back(line); });
  // The closing carriage return hands the drawing over at once, without waiting to see whether a
  // line feed follows.
  splitter.feed("\r[=  ] 3%\r");
  EXPECT_EQ(lines, (std::vector<std::string>{"", "[=  ] 3%"}));
  splitter.feed("[== ] 6%");
  // The new drawing has no line end, so it is held back and the count stays at 2.
  EXPECT_EQ(lines.size(), 2u);
}

}  // namespace

}  // namespace zarnu
