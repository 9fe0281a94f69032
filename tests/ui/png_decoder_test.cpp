// How early the decoder refuses a file taken piece by piece.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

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

}  // namespace

}  // namespace zarnu
