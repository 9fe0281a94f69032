#include "payload/base64.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace zarnu {

using namespace std::literals;

namespace {

// Decodes in pieces of the given size, so that group and piece boundaries meet in every way.
std::optional<std::string> decode_in_pieces(std::string_view text, std::size_t piece_chars) {
  std::string bytes;
  const auto append = [&](std::string_view piece) { bytes += piece; };
  if (!base64::decode_pieces(text, append, piece_chars)) return std::nullopt;
  return bytes;
}

constexpr std::size_t kPieceSizes[] = {4, 8, 12, std::size_t{1} << 18};

}  // namespace

TEST(Base64, DecodesEachPaddingForm) {
  const struct {
    std::string_view text, bytes;
  } cases[] = {
      {"", ""},
      {"Zg==", "f"},
      {"Zm8=", "fo"},
      {"Zm9v", "foo"},
      {"Zm9vYmFy", "foobar"},
      {"Zm9vYg==", "foob"},
      {"AP8A/w==", "\x00\xff\x00\xff"sv},
      {"+/+/", "\xfb\xff\xbf"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(base64::decode(c.text), std::string(c.bytes)) << c.text;
    EXPECT_EQ(base64::decoded_size(c.text), c.bytes.size()) << c.text;
    for (std::size_t piece : kPieceSizes) {
      EXPECT_EQ(decode_in_pieces(c.text, piece), std::string(c.bytes)) << c.text << " " << piece;
    }
  }
}

TEST(Base64, RejectsWhatIsNotStrictBase64) {
  const struct {
    std::string_view why, text;
  } cases[] = {
      {"character outside the alphabet", "Zm9v!A=="},
      {"URL-safe alphabet", "-_-_"},
      {"line break", "Zm9v\nZm9v"},
      {"blank", "Zm9 "},
      {"NUL", "Zm9\0"sv},
      {"length 1", "Z"},
      {"length 3", "Zm9"},
      {"length 5", "Zm9vY"},
      {"padding missing", "Zg"},
      {"padding in the middle", "Zg==Zm9v"},
      {"padding inside a group", "Z=g="},
      {"padding at the start", "=Zm9"},
      {"three padding characters", "Z==="},
      {"only padding", "===="},
      {"padding at the start of the last group", "Zm9v=g=="},
      {"bits left over after one padding", "Zm9="},
      {"bits left over after two paddings", "Zh=="},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(base64::decode(c.text), std::nullopt) << c.why;
    for (std::size_t piece : kPieceSizes) {
      EXPECT_EQ(decode_in_pieces(c.text, piece), std::nullopt) << c.why << " " << piece;
    }
  }
}

TEST(Base64, EncodesWhatItDecodes) {
  std::string bytes;
  for (int i = 0; i < 256; ++i) bytes += static_cast<char>(i);
  for (std::size_t size : {0, 1, 2, 3, 4, 5, 255, 256}) {
    const std::string_view part = std::string_view(bytes).substr(0, size);
    const std::string text = base64::encode(part);
    EXPECT_EQ(text.size(), (size + 2) / 3 * 4);
    EXPECT_EQ(base64::decode(text), std::string(part)) << size;
  }
  EXPECT_EQ(base64::encode("foob"), "Zm9vYg==");
}

}  // namespace zarnu
