// Whether a file on disk still holds what the program carries.
#pragma once

#include <cstdint>
#include <filesystem>

#include "payload/content_hash.hpp"

namespace zarnu {

// Whether file is a regular file (a link is not followed, a FIFO never opened for reading) of
// exactly size bytes whose content has hash.
bool file_has_content(const std::filesystem::path& file, std::uint64_t size,
                      const ContentHash& hash);

// The same for a file already open on fd, so that what was checked is what gets used.
bool file_has_content(int fd, std::uint64_t size, const ContentHash& hash);

}  // namespace zarnu
