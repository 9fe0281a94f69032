#include "payload/content_check.hpp"

#include "platform/files.hpp"

namespace zarnu {

namespace {

template <typename File>
bool has_content(const File& file, std::uint64_t size, const ContentHash& hash) {
  ContentHasher hasher;
  return read_regular_file(file, size, [&](std::string_view piece) { hasher.add(piece); }) &&
         hasher.result() == hash;
}

}  // namespace

bool file_has_content(const std::filesystem::path& file, std::uint64_t size,
                      const ContentHash& hash) {
  return has_content(file, size, hash);
}

bool file_has_content(int fd, std::uint64_t size, const ContentHash& hash) {
  return has_content(fd, size, hash);
}

}  // namespace zarnu
