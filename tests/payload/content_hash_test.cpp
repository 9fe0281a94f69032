#include "payload/content_hash.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <functional>

#include "payload/content_check.hpp"
#include "payload/payload.hpp"
#include "platform/unique_fd.hpp"
#include "tests/support/temp_dir.hpp"

namespace zarnu {

namespace fs = std::filesystem;
using namespace std::literals;

namespace {

// Canonical values as xxhsum -H2 prints them (high half first).
TEST(ContentHash, MatchesTheReferenceValues) {
  EXPECT_EQ(hash_of(""), (ContentHash{0x6001c324468d497fu, 0x99aa06d3014798d8u}));
  EXPECT_EQ(hash_of("abc"), (ContentHash{0x78af5f94892f3950u, 0x06b05ab6733a6185u}));
}

TEST(ContentHash, PiecesGiveTheHashOfTheWhole) {
  std::string bytes(100'000, '\0');
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7 % 251);
  for (const std::size_t piece : {1u, 3u, 240u, 4096u, 65'536u}) {
    ContentHasher hasher;
    for (std::size_t at = 0; at < bytes.size(); at += piece) {
      hasher.add(std::string_view(bytes).substr(at, piece));
    }
    EXPECT_EQ(hasher.result(), hash_of(bytes)) << "pieces of " << piece;
  }
}

TEST(ContentHash, AnyChangedByteChangesIt) {
  const std::string bytes(4096, 'x');
  for (const std::size_t at : {0u, 1u, 2047u, 4095u}) {
    std::string changed = bytes;
    changed[at] ^= 1;
    EXPECT_NE(hash_of(changed), hash_of(bytes)) << "byte " << at;
  }
  EXPECT_NE(hash_of(bytes + '\0'), hash_of(bytes)) << "a byte more";
}

TEST(ContentHash, BuildHashesTheEmbeddedPayloads) {
  // This executable carries no payloads.
  EXPECT_EQ(FIRMWARE_HASH, hash_of(""));
  EXPECT_EQ(BOSSAC_HASH, hash_of(""));
}

class ContentCheck : public ::testing::Test {
 protected:
  test_support::TempDir temp{"content-check"};
  const fs::path& dir = temp.path();

  fs::path write(const char* name, std::string_view bytes) {
    std::ofstream(dir / name, std::ios::binary) << bytes;
    return dir / name;
  }

  const std::string content =
      "\x7f"
      "ELF the tool\0\xff"s;
};

TEST_F(ContentCheck, HoldsOnlyTheSameBytesInARegularFile) {
  const fs::path good = write("good", content);
  std::string changed = content;
  changed[5] ^= 0x20;
  const struct {
    const char* what;
    std::function<fs::path()> make;
    bool holds;
  } cases[] = {
      {"the same bytes", [&] { return good; }, true},
      {"a changed byte", [&] { return write("changed", changed); }, false},
      {"a byte more", [&] { return write("longer", content + "x"); }, false},
      {"a byte less", [&] { return write("shorter", content.substr(1)); }, false},
      {"missing", [&] { return dir / "missing"; }, false},
      {"a link to the same bytes",
       [&] {
         fs::create_symlink(good, dir / "link");
         return dir / "link";
       },
       false},
      {"a directory",
       [&] {
         fs::create_directory(dir / "directory");
         return dir / "directory";
       },
       false},
      {"a FIFO nobody writes to",
       [&] {
         EXPECT_EQ(mkfifo((dir / "fifo").c_str(), 0600), 0);
         return dir / "fifo";
       },
       false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(file_has_content(c.make(), content.size(), hash_of(content)), c.holds) << c.what;
  }
}

TEST_F(ContentCheck, OpenFileIsReadFromItsStart) {
  const UniqueFd fd(open(write("good", content).c_str(), O_RDONLY | O_CLOEXEC));
  ASSERT_EQ(lseek(fd.get(), 4, SEEK_SET), 4);

  EXPECT_TRUE(file_has_content(fd.get(), content.size(), hash_of(content)));
  EXPECT_FALSE(file_has_content(fd.get(), content.size(), hash_of("another tool")));
  EXPECT_EQ(lseek(fd.get(), 0, SEEK_CUR), 4);
}

}  // namespace

}  // namespace zarnu
