// The PNG decoder against Tk's own photo reader, on files of every colour type and depth that
// ImageMagick writes.
#include "ui/png_decode.hpp"

#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <tk.h>

#include <fstream>
#include <string>
#include <vector>

#include "tests/support/files.hpp"
#include "tests/support/temp_dir.hpp"
#include "tests/support/tk_session.hpp"
#include "ui/png_header.hpp"

// POSIX leaves this declaration to the program; convert() hands the environment on to its child
// through it.
extern char** environ;

namespace zarnu {

namespace {

namespace fs = std::filesystem;
using test_support::read_file;

// Runs ImageMagick without a shell, so the "#" in a gradient needs no quoting. A failed assertion
// leaves only this function, and the calling test goes on to its next line.
void convert(std::vector<std::string> args) {
  args.insert(args.begin(), IMAGEMAGICK_CONVERT);
  // The pointers lead into the strings of args, so they are collected only after the insertion,
  // which may move those strings. The null pointer ends the list for posix_spawn.
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  pid_t pid = -1;
  // posix_spawn returns an error number rather than -1, hence the comparison with 0. It does not
  // search PATH, so the program must be given as a path.
  ASSERT_EQ(posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ), 0);
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << args.back();
}

// Brings Tk's photo into the decoder's form: rows from the top, four bytes per pixel in the order
// red, green, blue, alpha.
RgbaImage read_with_tk(tk::Interp& tk, const fs::path& file) {
  const std::string photo =
      tk.call({"image", "create", "photo", "-format", "png", "-file", file.string()});
  // The block only points into the photo's own memory, so the pixels have to be copied before the
  // photo is deleted.
  Tk_PhotoImageBlock block;
  Tk_PhotoGetImage(Tk_FindPhoto(tk.raw(), photo.c_str()), &block);
  RgbaImage image{block.width, block.height, {}};
  for (int y = 0; y < block.height; ++y) {
    for (int x = 0; x < block.width; ++x) {
      // Rows are pitch bytes apart and pixels pixelSize bytes; offset says where each channel lies
      // within a pixel. With a pitch of 148 and 4 bytes per pixel, the pixel at x 2, y 1 starts at
      // 148 + 8 = 156.
      const unsigned char* p = block.pixelPtr + y * block.pitch + x * block.pixelSize;
      for (int c = 0; c < 4; ++c) image.pixels.push_back(p[block.offset[c]]);
    }
  }
  tk.call({"image", "delete", photo});
  return image;
}

// Colour is only defined where a pixel is not fully transparent.
void expect_same_pixels(const RgbaImage& decoded, const RgbaImage& tk_read) {
  ASSERT_EQ(decoded.width, tk_read.width);
  ASSERT_EQ(decoded.height, tk_read.height);
  ASSERT_EQ(decoded.pixels.size(), tk_read.pixels.size());
  int differing = 0;
  for (std::size_t i = 0; i < decoded.pixels.size(); i += 4) {
    // Both sides have to be fully transparent to skip a pixel. If only one is, all four channels
    // are compared and the alpha difference counts.
    const bool transparent = decoded.pixels[i + 3] == 0 && tk_read.pixels[i + 3] == 0;
    const int channels = transparent ? 0 : 4;
    for (int c = 0; c < channels; ++c) {
      // The counter goes up only where the values differ, and it counts every difference, though
      // only the first three are printed.
      if (decoded.pixels[i + c] != tk_read.pixels[i + c] && ++differing <= 3) {
        ADD_FAILURE() << "pixel " << i / 4 << " channel " << c << ": " << int(decoded.pixels[i + c])
                      << " against Tk's " << int(tk_read.pixels[i + c]);
      }
    }
  }
  EXPECT_EQ(differing, 0);
}

TEST(PngDecode, GivesTheSamePixelsAsTksReader) {
  const char* translucent = "gradient:#ff000080-#20c0ffff";
  const char* opaque = "gradient:#d02010-#1040e0";
  const char* square = "rectangle 0,0 9,9";
  // Grey of one bit depth, without alpha.
  const auto grey = [&](int bits) -> std::vector<std::string> {
    const std::string depth = "png:bit-depth=" + std::to_string(bits);
    return {opaque, "-colorspace", "Gray", "-define", "png:color-type=0", "-define", depth, ""};
  };
  // What convert is given after the size; the last word is the output format ("" for the one
  // the options choose).
  const struct {
    const char* what;
    std::vector<std::string> args;
  } cases[] = {
      {"RGBA, 8 bit", {translucent, "PNG32:"}},
      {"RGB, 8 bit", {opaque, "PNG24:"}},
      {"palette", {opaque, "-colors", "16", "PNG8:"}},
      {"palette with transparency", {translucent, "-colors", "16", "PNG8:"}},
      {"grey, 1 bit", grey(1)},
      {"grey, 2 bit", grey(2)},
      {"grey, 4 bit", grey(4)},
      {"grey, 8 bit", grey(8)},
      {"grey, 16 bit", grey(16)},
      {"grey and alpha", {translucent, "-colorspace", "Gray", "-define", "png:color-type=4", ""}},
      {"grey with a transparent value",
       {opaque, "-colorspace", "Gray", "-fill", "white", "-draw", square, "-transparent", "white",
        "-define", "png:color-type=0", "-define", "png:bit-depth=8", ""}},
      {"RGB, 16 bit", {opaque, "PNG48:"}},
      {"RGBA, 16 bit", {translucent, "PNG64:"}},
      {"RGB with a transparent colour",
       {opaque, "-fill", "white", "-draw", square, "-transparent", "white", "-define",
        "png:color-type=2", ""}},
      {"interlaced", {translucent, "-interlace", "PNG", "PNG32:"}},
      {"with a gamma of its own", {opaque, "-gamma", "0.6", "PNG24:"}},
  };
  tk::Interp& tk = test_support::tk_interp();
  test_support::TempDir dir;
  const fs::path file = dir.path() / "x.png";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A width of 37 does not fill whole bytes at the low depths: at 1 bit a row takes 5 bytes with
    // 3 bits to spare.
    std::vector<std::string> args{"-size", "37x23"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    // The file name completes the last word, so "PNG32:" becomes a format prefix before the path
    // and "" becomes the path alone. Each case overwrites the same file.
    args.back() += file.string();
    convert(args);
    const std::optional<RgbaImage> decoded = decode_png(read_file(file), kMaxPictureSide);
    ASSERT_TRUE(decoded);
    expect_same_pixels(*decoded, read_with_tk(tk, file));
  }
}

TEST(PngDecode, AnEmptyDataChunkIsNoData) {
  tk::Interp& tk = test_support::tk_interp();
  test_support::TempDir dir;
  const fs::path plain = dir.path() / "plain.png", file = dir.path() / "x.png";
  convert({"-size", "5x4", "gradient:#ff000080-#20c0ffff", "PNG32:" + plain.string()});
  // A chunk's length stands in the four bytes before its type, hence the 4 taken off the place of
  // "IDAT". The inserted chunk is 12 bytes, a count given explicitly because a plain literal would
  // end at its first zero byte.
  std::string png = read_file(plain);
  // Before the first chunk of image data: length 0, type, the CRC of the type alone.
  png.insert(png.find("IDAT") - 4, std::string("\0\0\0\0IDAT\x35\xaf\x06\x1e", 12));
  // The temporary stream is closed at the end of this statement, so the file is complete when Tk
  // reads it.
  std::ofstream(file, std::ios::binary) << png;
  const std::optional<RgbaImage> decoded = decode_png(png, kMaxPictureSide);
  ASSERT_TRUE(decoded);
  expect_same_pixels(*decoded, read_with_tk(tk, file));
}

}  // namespace

}  // namespace zarnu
