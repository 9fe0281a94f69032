#pragma once

#include <cstdint>
#include <filesystem>
#include <span>

namespace zarnu::sim {

// Writes a temporary file beside `path` and renames it over `path`, so readers see either the
// old or the new contents, never a partial file.
void write_file_atomically(const std::filesystem::path& path, std::span<const std::uint8_t> data);

}  // namespace zarnu::sim
