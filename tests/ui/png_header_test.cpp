/*
 * Builds the start of a PNG by hand and checks how its sides are read and which of them are
 * accepted. The bytes from header() stop after the header chunk's data, without its checksum, so
 * neither function under test can depend on one.
 */
#include "ui/png_header.hpp"

#include <gtest/gtest.h>

#include <string>

namespace zarnu {

namespace {

using namespace std::literals;

// Signature and image header chunk of a PNG of the given sides.
std::string header(std::uint32_t width, std::uint32_t height) {
  // The s suffix keeps the zero bytes, at which a plain literal would be cut off.
  std::string bytes = "\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR"s;
  for (const std::uint32_t side : {width, height}) {
    // The highest byte goes first: 0x01020304 is appended as 01, 02, 03, 04.
    for (int shift = 24; shift >= 0; shift -= 8) bytes += static_cast<char>(side >> shift & 0xff);
  }
  return bytes + "\x08\x06\0\0\0"s;  // depth, colour type, compression, filter, interlace
}

TEST(PngHeader, ReadsTheSidesBigEndian) {
  const std::optional<PngSize> size = png_header_size(header(0x01020304, 0xa0b0c0d0));
  ASSERT_TRUE(size);
  EXPECT_EQ(size->width, 0x01020304u);
  EXPECT_EQ(size->height, 0xa0b0c0d0u);
}

TEST(PngHeader, AcceptsOnlyAPngOfSaneSides) {
  const std::string good = header(160, 120);
  std::string wrong_type = good, wrong_length = good, wrong_signature = good;
  // The signature fills bytes 0 to 7, the chunk length 8 to 11 and the type 12 to 15. Each copy
  // breaks one of these, the length by turning its last byte from 13 into 14.
  wrong_type.replace(12, 4, "IDAT");
  wrong_length[11] = 14;
  wrong_signature[1] = 'J';
  const struct {
    const char* what;
    std::string bytes;
    bool acceptable;
  } cases[] = {
      {"160 x 120", good, true},
      {"1 x 1", header(1, 1), true},
      {"4096 x 4096", header(4096, 4096), true},
      {"only the sides, nothing after them", good.substr(0, kPngHeaderSize), true},
      {"4097 wide", header(4097, 1), false},
      {"4097 high", header(1, 4097), false},
      {"20000 x 20000", header(20000, 20000), false},
      {"sides beyond 2^31", header(0x80000000u, 0xffffffffu), false},
      {"no width", header(0, 10), false},
      {"no height", header(10, 0), false},
      {"cut before the height ends", good.substr(0, kPngHeaderSize - 1), false},
      {"empty", "", false},
      {"another first chunk", wrong_type, false},
      {"a header chunk of the wrong length", wrong_length, false},
      {"another signature", wrong_signature, false},
      {"text", "kein Bild, aber lang genug für einen Kopf\n", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(png_header_acceptable(c.bytes), c.acceptable) << c.what;
  }
}

}  // namespace

}  // namespace zarnu
