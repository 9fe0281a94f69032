// Build step: writes the base64 text (standard alphabet, "=" padding, one line) of a file.
// An empty input path gives an empty output.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

#include "payload/base64.hpp"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: encode_base64 INPUT|\"\" OUTPUT\n";
    return 2;
  }
  std::string bytes;
  if (std::string(argv[1]).size() > 0) {
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
      std::cerr << "encode_base64: cannot read " << argv[1] << "\n";
      return 1;
    }
    bytes.assign(std::istreambuf_iterator<char>(in), {});
  }
  std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
  out << zarnu::base64::encode(bytes);
  if (!out.flush()) {
    std::cerr << "encode_base64: cannot write " << argv[2] << "\n";
    return 1;
  }
  return 0;
}
