/*
 * Encodes bytes in groups of three and decodes text in groups of four through a lookup table built
 * at compile time. Decoding has one core, decode_groups, which decode_pieces feeds with slices cut
 * on group boundaries; decode merely collects those pieces in a string. Only the last slice may
 * carry padding.
 */
#include "payload/base64.hpp"

#include <algorithm>
#include <array>
#include <cstdint>

namespace zarnu::base64 {
namespace {

constexpr std::string_view kAlphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
// Lies above 63, the largest digit value, so it cannot be mistaken for a digit.
constexpr std::uint8_t kInvalid = 0xFF;

constexpr std::array<std::uint8_t, 256> make_decode_table() {
  std::array<std::uint8_t, 256> table{};
  table.fill(kInvalid);
  for (std::size_t i = 0; i < kAlphabet.size(); ++i) {
    table[static_cast<std::uint8_t>(kAlphabet[i])] = static_cast<std::uint8_t>(i);
  }
  return table;
}

constexpr auto kDecodeTable = make_decode_table();

}  // namespace

std::string encode(std::string_view bytes) {
  std::string out;
  // Rounds up to whole groups: 4 bytes give (4 + 2) / 3 * 4 = 8 characters.
  out.reserve((bytes.size() + 2) / 3 * 4);
  std::size_t i = 0;
  const auto at = [&](std::size_t k) { return static_cast<std::uint32_t>(std::uint8_t(bytes[k])); };
  for (; i + 3 <= bytes.size(); i += 3) {
    const std::uint32_t group = at(i) << 16 | at(i + 1) << 8 | at(i + 2);
    out += kAlphabet[group >> 18 & 63];
    out += kAlphabet[group >> 12 & 63];
    out += kAlphabet[group >> 6 & 63];
    out += kAlphabet[group & 63];
  }
  const std::size_t rest = bytes.size() - i;
  if (rest > 0) {
    // Missing bytes count as zero bits. The single byte "A" (0x41) becomes the digits 16 and 16,
    // then two "=": "QQ==".
    const std::uint32_t group = at(i) << 16 | (rest == 2 ? at(i + 1) << 8 : 0);
    out += kAlphabet[group >> 18 & 63];
    out += kAlphabet[group >> 12 & 63];
    out += rest == 2 ? kAlphabet[group >> 6 & 63] : '=';
    out += '=';
  }
  return out;
}

namespace {

std::size_t padding_of(std::string_view text) {
  // Text shorter than a group counts as unpadded, which also keeps decoded_size from going below
  // zero.
  if (text.size() < 4 || text.back() != '=') return 0;
  return text[text.size() - 2] == '=' ? 2 : 1;
}

// Decodes whole groups into out, the last of them padded if may_pad allows it. Returns the
// number of bytes, or none.
std::optional<std::size_t> decode_groups(std::string_view text, bool may_pad, char* out) {
  const std::size_t padding = may_pad ? padding_of(text) : 0;
  // A padded group is left out of the fast loop and decoded on its own below.
  const std::size_t full_groups = text.size() / 4 - (padding > 0 ? 1 : 0);
  const auto* in = reinterpret_cast<const unsigned char*>(text.data());
  char* to = out;
  // Every value that is not a digit has a bit above the six of a digit; one test at the end
  // catches them all, a "=" before the padding included.
  std::uint32_t seen = 0;
  for (std::size_t g = 0; g < full_groups; ++g, in += 4, to += 3) {
    const std::uint32_t a = kDecodeTable[in[0]], b = kDecodeTable[in[1]];
    const std::uint32_t c = kDecodeTable[in[2]], d = kDecodeTable[in[3]];
    seen |= a | b | c | d;
    // An invalid character spoils the group here, but the bytes are dropped when the test of seen
    // fails at the end.
    const std::uint32_t group = a << 18 | b << 12 | c << 6 | d;
    to[0] = static_cast<char>(group >> 16);
    to[1] = static_cast<char>(group >> 8);
    to[2] = static_cast<char>(group);
  }
  if (padding > 0) {
    const std::uint32_t a = kDecodeTable[in[0]], b = kDecodeTable[in[1]];
    // With one "=" the third character is still a digit; with two it is padding and must not reach
    // seen.
    const std::uint32_t c = padding == 1 ? kDecodeTable[in[2]] : 0;
    seen |= a | b | c;
    const std::uint32_t group = a << 18 | b << 12 | c << 6;
    // Bits that padding leaves over must be zero, or the text is not the encoding of anything.
    if ((group & (padding == 2 ? 0xFFFF : 0xFF)) != 0) return std::nullopt;
    *to++ = static_cast<char>(group >> 16);
    if (padding == 1) *to++ = static_cast<char>(group >> 8);
  }
  if (seen > 63) return std::nullopt;
  return static_cast<std::size_t>(to - out);
}

}  // namespace

bool decode_pieces(std::string_view text, const std::function<void(std::string_view)>& sink,
                   std::size_t piece_chars) {
  if (text.size() % 4 != 0) return false;
  // Rounded down to whole groups, but at least one: 10 becomes 8, and 3 becomes 4. Without this a
  // slice could split a group.
  piece_chars = std::max<std::size_t>(piece_chars / 4 * 4, 4);
  // The one buffer serves every piece, so the view given to sink holds its bytes only until the
  // next piece is decoded.
  std::string piece(std::min(piece_chars, text.size()) / 4 * 3, '\0');
  while (!text.empty()) {
    const std::string_view groups = text.substr(0, piece_chars);
    text.remove_prefix(groups.size());
    // The slice is already removed, so an empty text marks it as the last; in an earlier one "="
    // is an invalid character.
    const std::optional<std::size_t> size = decode_groups(groups, text.empty(), piece.data());
    if (!size) return false;
    sink({piece.data(), *size});
  }
  return true;
}

std::optional<std::string> decode(std::string_view text) {
  std::string bytes;
  bytes.reserve(decoded_size(text));
  if (!decode_pieces(text, [&](std::string_view piece) { bytes += piece; })) return std::nullopt;
  return bytes;
}

// "QUI=" gives 4 / 4 * 3 - 1 = 2. The characters themselves are not checked.
std::size_t decoded_size(std::string_view text) { return text.size() / 4 * 3 - padding_of(text); }

}  // namespace zarnu::base64
