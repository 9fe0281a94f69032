// The strict decoder against the encoder, and decoding piece by piece against decoding at once.
#include <fuzzer/FuzzedDataProvider.h>

#include <optional>
#include <string>

#include "fuzz/check.hpp"
#include "payload/base64.hpp"

namespace zarnu {

namespace {

int test_one_input(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  const auto piece_chars = input.ConsumeIntegralInRange<std::size_t>(0, 64);
  const std::string text = input.ConsumeRemainingBytesAsString();

  const std::string encoded = base64::encode(text);
  check(base64::decode(encoded) == text, "decoding undoes encoding");
  check(base64::decoded_size(encoded) == text.size(), "decoded size of an encoding");

  const std::optional<std::string> decoded = base64::decode(text);
  // Padding bits must be zero, so every accepted text is the one encoding of its bytes.
  if (decoded) {
    check(base64::encode(*decoded) == text, "only canonical encodings are accepted");
    check(base64::decoded_size(text) == decoded->size(), "decoded size of an accepted text");
  }
  std::string pieces;
  const bool accepted_in_pieces = base64::decode_pieces(
      text, [&](std::string_view piece) { pieces += piece; }, piece_chars);
  check(accepted_in_pieces == decoded.has_value(), "pieces are accepted as the whole");
  check(!decoded || pieces == *decoded, "pieces decode as the whole");
  return 0;
}

}  // namespace

}  // namespace zarnu

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return zarnu::test_one_input(data, size);
}
