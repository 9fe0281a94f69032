// Build step of the tests and benchmarks: writes size deterministic, incompressible bytes.
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: make_sample_file SIZE SEED OUTPUT\n";
    return 2;
  }
  const std::size_t size = std::strtoull(argv[1], nullptr, 10);
  std::uint64_t state = std::strtoull(argv[2], nullptr, 10) * 0x9E3779B97F4A7C15ull + 1;
  std::string bytes(size, '\0');
  for (char& byte : bytes) {
    state ^= state << 13;  // xorshift64
    state ^= state >> 7;
    state ^= state << 17;
    byte = static_cast<char>(state >> 56);
  }
  std::ofstream out(argv[3], std::ios::binary | std::ios::trunc);
  out << bytes;
  return out.flush() ? 0 : 1;
}
