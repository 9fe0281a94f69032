// A step picture's file: opened once, and read no further than its header lets it.
#include "ui/step_picture.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "tests/support/temp_dir.hpp"
#include "tests/ui/huge_png.hpp"
#include "tests/ui/png_fixtures.hpp"
#include "ui/png_header.hpp"

namespace zarnu {

namespace {

namespace fs = std::filesystem;
using test_support::TempDir;

// 4 x 4 black pixels.
const std::string kSmallPicture = test_support::png_bomb(4, 4 * 5);

// The name is given another file right after the picture's file is opened: a file with sides of
// 65535 and data that inflates to a megabyte, as could be swapped in between a check and a read.
TEST(StepPicture, IsDecodedFromTheFileItOpened) {
  TempDir dir;
  const fs::path file = dir.path() / "1.png", other = dir.path() / "other.png";
  test_support::write_text_file(file, kSmallPicture);
  test_support::write_png_bomb(other, 65535, std::uint64_t{1} << 20);
  int opens = 0;
  const auto open_then_swap = [&](const fs::path& path) {
    ++opens;
    std::unique_ptr<PictureFile> opened = open_picture_file(path);
    if (fs::exists(other)) fs::rename(other, file);
    return opened;
  };

  const std::optional<RgbaImage> picture = prepare_step_picture(file, open_then_swap);

  ASSERT_TRUE(picture) << "the file swapped in was read";
  EXPECT_EQ(picture->pixels[0], 0) << "black";
  EXPECT_EQ(opens, 1);
}

// Counts what is read of the file it opens.
class CountedFile : public PictureFile {
 public:
  CountedFile(std::unique_ptr<PictureFile> file, std::uint64_t& read)
      : file_(std::move(file)), read_(read) {}
  std::uint64_t size() const override { return file_->size(); }
  std::optional<std::string> read(std::size_t count) override {
    std::optional<std::string> bytes = file_->read(count);
    if (bytes) read_ += bytes->size();
    return bytes;
  }

 private:
  std::unique_ptr<PictureFile> file_;
  std::uint64_t& read_;
};

TEST(StepPicture, IsReadNoFurtherThanNeededToRefuseIt) {
  const std::string huge_sides = "\x89PNG\r\n\x1a\n" +
                                 test_support::png_chunk("IHDR", test_support::header_data(20000)) +
                                 test_support::png_chunk("IDAT", std::string(8 << 20, 'x'));
  const std::string bomb = test_support::png_bomb(2, std::uint64_t{256} << 20);
  const struct {
    const char* what;
    std::string png;
    bool picture;
    std::uint64_t most_read;
  } cases[] = {
      {"a picture", kSmallPicture, true, kSmallPicture.size()},
      {"20000 x 20000 followed by 8 MB", huge_sides, false, kPngHeaderSize},
      // Refused at the piece whose data inflates beyond the header's 6 bytes.
      {"2 x 2 with data that inflates to 256 MB", bomb, false, kPngHeaderSize + (64 << 10)},
  };
  TempDir dir;
  for (const auto& c : cases) {
    const fs::path file = dir.path() / "1.png";
    test_support::write_text_file(file, c.png);
    std::uint64_t read = 0;
    const auto open_counted = [&](const fs::path& path) -> std::unique_ptr<PictureFile> {
      std::unique_ptr<PictureFile> opened = open_picture_file(path);
      if (!opened) return nullptr;
      return std::make_unique<CountedFile>(std::move(opened), read);
    };
    EXPECT_EQ(prepare_step_picture(file, open_counted).has_value(), c.picture) << c.what;
    EXPECT_LE(read, c.most_read) << c.what << ", a file of " << c.png.size() << " bytes";
    if (c.picture) {
      EXPECT_EQ(read, c.png.size()) << c.what;
    }
  }
}

}  // namespace

}  // namespace zarnu
