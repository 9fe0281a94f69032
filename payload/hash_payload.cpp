// Build step: writes a C++ source that defines a constant holding the content hash of a file.
// An empty input path stands for no content.
#include <cinttypes>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>

#include "payload/content_hash.hpp"

namespace zarnu {

namespace {

bool hash_file(const char* path, ContentHasher& hasher) {
  if (std::string(path).empty()) return true;
  std::ifstream in(path, std::ios::binary);
  std::string piece(std::size_t{1} << 16, '\0');
  while (in) {
    in.read(piece.data(), static_cast<std::streamsize>(piece.size()));
    hasher.add({piece.data(), static_cast<std::size_t>(in.gcount())});
  }
  return in.eof();
}

}  // namespace

}  // namespace zarnu

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: hash_payload INPUT|\"\" NAME OUTPUT\n";
    return 2;
  }
  zarnu::ContentHasher hasher;
  if (!zarnu::hash_file(argv[1], hasher)) {
    std::cerr << "hash_payload: cannot read " << argv[1] << "\n";
    return 1;
  }
  const zarnu::ContentHash hash = hasher.result();
  std::FILE* out = std::fopen(argv[3], "w");
  const bool written =
      out != nullptr && std::fprintf(out,
                                     "#include \"payload/payload.hpp\"\n\n"
                                     "namespace zarnu {\n"
                                     "const ContentHash %s{0x%016" PRIx64 "u, 0x%016" PRIx64
                                     "u};\n"
                                     "}  // namespace zarnu\n",
                                     argv[2], hash.low, hash.high) > 0;
  if (out == nullptr || std::fclose(out) != 0 || !written) {
    std::cerr << "hash_payload: cannot write " << argv[3] << "\n";
    return 1;
  }
  return 0;
}
