// How early the decoder refuses a file taken piece by piece.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/ui/huge_png.hpp"
#include "ui/png_decode.hpp"
#include "ui/png_header.hpp"

namespace zarnu {

namespace {

// The sides decide at the header's last byte, before any image data is inflated or kept.
TEST(PngDecoder, DecidesOnTheSidesFromTheHeaderAlone) {
  const struct {
    std::uint32_t side;
    bool refused;
  } cases[] = {{65535, true}, {4097, true}, {0, true}, {4096, false}, {1, false}};
  for (const auto& c : cases) {
    const std::string png = test_support::png_bomb(c.side, std::uint64_t{1} << 20);
    PngDecoder decoder(kMaxPictureSide);
    EXPECT_TRUE(decoder.take(png.substr(0, kPngHeaderSize - 1))) << c.side;
    EXPECT_EQ(decoder.take(png.substr(kPngHeaderSize - 1, 1)), !c.refused) << c.side;
  }
}

// A picture in pieces of any size gives what it gives whole; here with an empty data chunk before
// its data, which stb_image must not see.
TEST(PngDecoder, GivesTheSamePictureWhateverThePieces) {
  std::string png = test_support::png_bomb(5, 5 * 6);
  png.insert(png.find("IDAT") - 4, test_support::png_chunk("IDAT", ""));
  const std::optional<RgbaImage> whole = decode_png(png, kMaxPictureSide);
  ASSERT_TRUE(whole);
  EXPECT_EQ(whole->width, 5);
  for (const std::size_t piece : {1, 3, 13, 64}) {
    PngDecoder decoder(kMaxPictureSide);
    for (std::size_t at = 0; at < png.size(); at += piece) {
      ASSERT_TRUE(decoder.take(std::string_view(png).substr(at, piece))) << piece;
    }
    const std::optional<RgbaImage> in_pieces = decoder.finish();
    ASSERT_TRUE(in_pieces) << piece;
    EXPECT_EQ(in_pieces->pixels, whole->pixels) << piece;
  }
}

// A damaged palette picture whose pixels name entries its palette does not have (found by the
// fuzz target): stb_image would look them up in memory it never wrote. They come out black.
TEST(PngDecoder, PixelsBeyondThePaletteAreBlack) {
  const std::string png(
      "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00"
      "\x03\x00\x00\x00\x02\x08\x03\x00\x00\x01\xaa\xaa\x96\x28\x00\x00\x00\x06\x50"
      "\x4c\x54\x45\xff\x00\x00\x00\x00\xff\x6c\xa1\xfd\x8e\x00\x00\x00\x01\xf4\x52"
      "\x4e\x53\x00\x40\xe6\xd8\x66\x00\x00\x00\x0e\x49\x44\x41\x54\x08\xd7\x63\x60"
      "\x60\x64\x04\x22\x6f\x6f\x07\x00\x00\x48\x46\x25\x07\x25\x00\x00\x00\x00\x49"
      "\x45\x4e\x44\xae\x42\x60\x82",
      102);
  const std::optional<RgbaImage> image = decode_png(png, kMaxPictureSide);
  ASSERT_TRUE(image);
  // The palette: red and blue; its transparency chunk's type is damaged, so both are opaque.
  const std::vector<std::vector<std::uint8_t>> allowed = {
      {0xff, 0, 0, 0xff}, {0, 0, 0xff, 0xff}, {0, 0, 0, 0xff}};
  bool black = false;
  for (std::size_t at = 0; at < image->pixels.size(); at += 4) {
    const std::vector<std::uint8_t> pixel(image->pixels.begin() + at,
                                          image->pixels.begin() + at + 4);
    EXPECT_NE(std::find(allowed.begin(), allowed.end(), pixel), allowed.end()) << at / 4;
    black = black || pixel == allowed[2];
  }
  EXPECT_TRUE(black) << "no pixel beyond the palette";
}

}  // namespace

}  // namespace zarnu
