// What a simulated watch tells its test: its events, a line each on standard output, and its
// flash image, written whole to the file the test reads.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

#include "sim/chip.hpp"

namespace zarnu::sim {

void announce(std::string_view line);

// Nothing without a file.
void dump_flash(const std::optional<std::filesystem::path>& file, const Chip& chip);

}  // namespace zarnu::sim
