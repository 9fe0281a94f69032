// Step pictures from a directory, read by Tk and handed back as 100 x 100 photos.
#include "ui/step_images.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "tests/support/temp_dir.hpp"
#include "tests/support/tk_session.hpp"
#include "tests/ui/huge_png.hpp"
#include "tests/ui/png_fixtures.hpp"

namespace zarnu {

namespace {

using test_support::TempDir;

std::string pixel(tk::Interp& tk, const std::string& photo, int x, int y) {
  if (tk.call({photo, "transparency", "get", std::to_string(x), std::to_string(y)}) == "1") {
    return "transparent";
  }
  std::istringstream rgb(tk.call({photo, "get", std::to_string(x), std::to_string(y)}));
  int r = 0, g = 0, b = 0;
  rgb >> r >> g >> b;
  char text[8];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", r, g, b);
  return text;
}

TEST(StepImages, NoFilesGiveNoPictures) {
  TempDir dir;
  const auto images = load_step_images(test_support::tk_interp(), dir.path());
  ASSERT_EQ(images.size(), 4u);
  for (int step = 1; step <= 4; ++step) EXPECT_FALSE(images.at(step)) << step;
}

TEST(StepImages, OnlyTheStepWithAFileGetsAPicture) {
  tk::Interp& tk = test_support::tk_interp();
  TempDir dir;
  test_support::write_test_png(tk, dir.path() / "2.png", 160, 120);
  const auto images = load_step_images(tk, dir.path());
  ASSERT_EQ(images.size(), 4u);
  EXPECT_FALSE(images.at(1));
  ASSERT_TRUE(images.at(2));
  EXPECT_FALSE(images.at(3));
  EXPECT_FALSE(images.at(4));
}

// Colours, orientation and transparency survive the way through Tk and back.
TEST(StepImages, PictureKeepsItsColoursAndTransparency) {
  tk::Interp& tk = test_support::tk_interp();
  TempDir dir;
  test_support::write_test_png(tk, dir.path() / "1.png", 160, 120);
  const std::string photo = load_step_images(tk, dir.path()).at(1).value();
  EXPECT_EQ(pixel(tk, photo, 10, 10), test_support::kLeftColour);
  EXPECT_EQ(pixel(tk, photo, 90, 60), test_support::kRightColour);
  EXPECT_EQ(pixel(tk, photo, 10, 95), "transparent");
  EXPECT_EQ(pixel(tk, photo, 90, 95), "transparent");
}

struct PictureSize {
  int width, height;
};

void PrintTo(const PictureSize& size, std::ostream* out) {
  *out << size.width << "x" << size.height;
}

class StepImageSizes : public ::testing::TestWithParam<PictureSize> {};

TEST_P(StepImageSizes, ComeOutAsOneHundredSquare) {
  tk::Interp& tk = test_support::tk_interp();
  TempDir dir;
  test_support::write_test_png(tk, dir.path() / "3.png", GetParam().width, GetParam().height);
  const std::string photo = load_step_images(tk, dir.path()).at(3).value();
  EXPECT_EQ(tk.call({"image", "width", photo}), "100");
  EXPECT_EQ(tk.call({"image", "height", photo}), "100");
  EXPECT_EQ(pixel(tk, photo, 2, 2), test_support::kLeftColour);
}

INSTANTIATE_TEST_SUITE_P(Shapes, StepImageSizes,
                         ::testing::Values(PictureSize{160, 160}, PictureSize{400, 30},
                                           PictureSize{7, 300}, PictureSize{1, 1},
                                           PictureSize{100, 100}),
                         [](const ::testing::TestParamInfo<PictureSize>& info) {
                           return std::to_string(info.param.width) + "x" +
                                  std::to_string(info.param.height);
                         });

// Files that are there but no readable PNG.
class BrokenStepImages : public ::testing::TestWithParam<const char*> {};

TEST_P(BrokenStepImages, GiveNoPicture) {
  tk::Interp& tk = test_support::tk_interp();
  TempDir dir;
  const std::string kind = GetParam();
  if (kind == "text") test_support::write_text_file(dir.path() / "2.png", "kein Bild\n");
  if (kind == "empty") test_support::write_text_file(dir.path() / "2.png", "");
  if (kind == "truncated") {
    test_support::write_test_png(tk, dir.path() / "whole.png", 60, 60);
    std::ifstream whole(dir.path() / "whole.png", std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(whole), {}};
    test_support::write_text_file(dir.path() / "2.png", bytes.substr(0, bytes.size() / 2));
  }
  if (kind == "directory") std::filesystem::create_directory(dir.path() / "2.png");
  if (kind == "data beyond its header") {
    test_support::write_png_bomb(dir.path() / "2.png", 1, std::uint64_t{64} << 20);
  }
  const std::string images_before = tk.call({"image", "names"});
  EXPECT_FALSE(load_step_images(tk, dir.path()).at(2));
  EXPECT_EQ(tk.call({"image", "names"}), images_before) << "a failed read left a photo behind";
}

INSTANTIATE_TEST_SUITE_P(Files, BrokenStepImages,
                         ::testing::Values("text", "empty", "truncated", "directory",
                                           "data beyond its header"));

// Tk would decode the huge one whole (gigabytes, for a minute) and wait for a writer of the FIFO
// for ever; neither holds up the others.
TEST(StepImages, PicturesThatWouldStallTheStartAreRefused) {
  tk::Interp& tk = test_support::tk_interp();
  TempDir dir;
  test_support::write_test_png(tk, dir.path() / "1.png", 160, 120);
  test_support::write_huge_png(dir.path() / "2.png", 20000);
  test_support::write_test_png(tk, dir.path() / "picture.png", 160, 120);
  std::filesystem::create_symlink(dir.path() / "picture.png", dir.path() / "3.png");
  ASSERT_EQ(mkfifo((dir.path() / "4.png").c_str(), 0600), 0);

  const auto images = load_step_images(tk, dir.path());

  EXPECT_TRUE(images.at(1));
  EXPECT_FALSE(images.at(2)) << "20000 x 20000";
  EXPECT_TRUE(images.at(3)) << "a link to a picture is followed";
  EXPECT_FALSE(images.at(4)) << "a FIFO";
}

TEST(ImageFacility, DecodesPngAndPixmanResamples) { EXPECT_TRUE(image_facility_usable()); }

}  // namespace

}  // namespace zarnu
