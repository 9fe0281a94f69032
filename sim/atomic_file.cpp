/*
 * Replaces a file by writing a sibling named after the process and renaming it once the write has
 * succeeded.
 */
#include "sim/atomic_file.hpp"

#include <unistd.h>

#include <fstream>
#include <string>
#include <system_error>

namespace zarnu::sim {

void write_file_atomically(const std::filesystem::path& path, std::span<const std::uint8_t> data) {
  std::filesystem::path temporary = path;
  temporary += ".tmp-" + std::to_string(::getpid());
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data.data()),
              static_cast<std::streamsize>(data.size()));
    // Closing flushes what is still buffered, so the check below also catches a failure at that
    // point.
    out.close();
    if (!out) {
      throw std::system_error(errno, std::generic_category(), "writing " + temporary.string());
    }
  }
  std::filesystem::rename(temporary, path);
}

}  // namespace zarnu::sim
