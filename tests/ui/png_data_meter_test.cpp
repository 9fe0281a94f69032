// The image data's size from the header, against what libpng writes, and the meter that refuses
// data beyond it.
#include "ui/png_data_meter.hpp"

#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/ui/huge_png.hpp"
#include "ui/png_chunks.hpp"

namespace zarnu {

namespace {

struct Layout {
  std::uint32_t width, height;
  int colour_type, depth;
  bool interlaced;
};

void append_to_string(png_structp png, png_bytep data, png_size_t length) {
  static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<char*>(data), length);
}

// A picture of that layout as libpng writes it, every byte of its rows 0x5a.
std::string libpng_picture(const Layout& layout) {
  std::string file;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    throw std::runtime_error("libpng failed");
  }
  png_set_write_fn(png, &file, append_to_string, nullptr);
  png_set_IHDR(png, info, layout.width, layout.height, layout.depth, layout.colour_type,
               layout.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  if (layout.colour_type == PNG_COLOR_TYPE_PALETTE) {
    std::vector<png_color> palette(std::size_t{1} << layout.depth, png_color{1, 2, 3});
    png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
  }
  png_write_info(png, info);
  std::vector<png_byte> row(png_get_rowbytes(png, info), 0x5a);
  std::vector<png_bytep> rows(layout.height, row.data());
  png_write_image(png, rows.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return file;
}

// The header chunk's data, and how many bytes all image data chunks inflate to.
std::pair<std::string, std::uint64_t> header_and_inflated_size(const std::string& png) {
  std::string header, data;
  for (std::size_t at = 8; at + 8 <= png.size();) {
    const std::uint32_t length = png_big_endian(png.substr(at));
    const std::string type = png.substr(at + 4, 4);
    if (type == "IHDR") header = png.substr(at + 8, length);
    if (type == "IDAT") data += png.substr(at + 8, length);
    at += 12 + length;
  }
  std::vector<Bytef> out(std::size_t{1} << 22);
  uLongf size = out.size();
  if (uncompress(out.data(), &size, reinterpret_cast<const Bytef*>(data.data()), data.size()) !=
      Z_OK) {
    throw std::runtime_error("image data does not inflate");
  }
  return {header, size};
}

std::vector<Layout> layouts() {
  const std::pair<int, std::vector<int>> types[] = {{PNG_COLOR_TYPE_GRAY, {1, 2, 4, 8, 16}},
                                                    {PNG_COLOR_TYPE_RGB, {8, 16}},
                                                    {PNG_COLOR_TYPE_PALETTE, {1, 2, 4, 8}},
                                                    {PNG_COLOR_TYPE_GRAY_ALPHA, {8, 16}},
                                                    {PNG_COLOR_TYPE_RGB_ALPHA, {8, 16}}};
  const std::pair<std::uint32_t, std::uint32_t> sides[] = {{1, 1}, {1, 9}, {9, 1},  {2, 3},
                                                           {5, 5}, {8, 8}, {33, 17}};
  std::vector<Layout> all;
  for (const auto& [type, depths] : types) {
    for (const int depth : depths) {
      for (const auto& [width, height] : sides) {
        for (const bool interlaced : {false, true}) {
          all.push_back({width, height, type, depth, interlaced});
        }
      }
    }
  }
  return all;
}

TEST(PngImageDataSize, IsWhatLibpngWritesForEveryLayout) {
  for (const Layout& layout : layouts()) {
    const auto [header, inflated] = header_and_inflated_size(libpng_picture(layout));
    EXPECT_EQ(png_image_data_size(header), inflated)
        << layout.width << "x" << layout.height << " type " << layout.colour_type << " depth "
        << layout.depth << (layout.interlaced ? " interlaced" : "");
  }
}

TEST(PngImageDataSize, NoneForAHeaderNoPngHas) {
  const std::string good = libpng_picture({3, 3, PNG_COLOR_TYPE_RGB, 8, false}).substr(16, 13);
  std::string no_width = good, rgb_of_4_bits = good, colour_type_5 = good, interlace_2 = good;
  no_width.replace(0, 4, std::string(4, '\0'));
  rgb_of_4_bits[8] = 4;
  colour_type_5[9] = 5;
  interlace_2[12] = 2;
  EXPECT_TRUE(png_image_data_size(good));
  for (const std::string& bad :
       {no_width, rgb_of_4_bits, colour_type_5, interlace_2, good.substr(0, 12)}) {
    EXPECT_FALSE(png_image_data_size(bad));
  }
}

// The meter takes a file in pieces of the given size.
bool meter_accepts(const std::string& png, std::size_t piece) {
  PngDataMeter meter;
  for (std::size_t at = 0; at < png.size(); at += piece) {
    if (!meter.take(std::string_view(png).substr(at, piece))) return false;
  }
  return true;
}

TEST(PngDataMeter, AcceptsDataUpToWhatTheHeaderImpliesAndNoMore) {
  const std::string interlaced = libpng_picture({33, 17, PNG_COLOR_TYPE_RGB_ALPHA, 16, true});
  const struct {
    const char* what;
    std::string png;
    bool accepted;
  } cases[] = {
      {"libpng's interlaced picture", interlaced, true},
      {"2 x 2 grey with its 6 bytes", test_support::png_bomb(2, 6), true},
      {"2 x 2 grey with 7 bytes", test_support::png_bomb(2, 7), false},
      {"1 x 1 grey with 64 MB", test_support::png_bomb(1, std::uint64_t{64} << 20), false},
  };
  for (const auto& c : cases) {
    for (const std::size_t piece : {std::size_t{1}, std::size_t{7}, c.png.size()}) {
      EXPECT_EQ(meter_accepts(c.png, piece), c.accepted) << c.what << ", pieces of " << piece;
    }
  }
}

// A 2 x 2 grey picture, whose image data may inflate to 6 bytes, with its stream in two data
// chunks: the first flushed after first zero bytes, so that they inflate from it alone, the second
// with 64 MB more. The first piece ends with the first data chunk, the second holds the rest.
std::pair<std::string, std::string> bomb_in_two_pieces(std::uint64_t first) {
  z_stream stream{};
  if (deflateInit(&stream, Z_BEST_COMPRESSION) != Z_OK) throw std::runtime_error("deflateInit");
  std::string flushed, rest;
  test_support::deflate_zeros(stream, first, Z_SYNC_FLUSH, flushed);
  test_support::deflate_zeros(stream, std::uint64_t{64} << 20, Z_FINISH, rest);
  deflateEnd(&stream);
  return {"\x89PNG\r\n\x1a\n" + test_support::png_chunk("IHDR", test_support::header_data(2)) +
              test_support::png_chunk("IDAT", flushed),
          test_support::png_chunk("IDAT", rest) + test_support::png_chunk("IEND", "")};
}

// Long before the stream ends: a bomb is not inflated to its end.
TEST(PngDataMeter, RefusesThePieceWhoseDataCrossesTheBound) {
  for (const std::uint64_t first : {6, 7}) {
    const auto [crossing_or_not, rest] = bomb_in_two_pieces(first);
    PngDataMeter meter;
    EXPECT_EQ(meter.take(crossing_or_not), first <= 6) << first << " bytes in the first piece";
    EXPECT_FALSE(meter.take(rest)) << first << " bytes in the first piece";
  }
}

TEST(PngDataMeter, RefusesImageDataThatDoesNotInflate) {
  std::string png = test_support::png_bomb(2, 6);
  png[png.find("IDAT") + 4] = 0x7f;  // no zlib header
  EXPECT_FALSE(meter_accepts(png, png.size()));
}

}  // namespace

}  // namespace zarnu
