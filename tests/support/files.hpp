// Reading and writing whole files in tests.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

namespace zarnu::test_support {

// The content of a file, as text or as bytes; empty if it cannot be read.
template <typename Content = std::string>
Content read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Content(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void write_file(const std::filesystem::path& path, std::string_view content) {
  std::ofstream(path, std::ios::binary) << content;
}

}  // namespace zarnu::test_support
