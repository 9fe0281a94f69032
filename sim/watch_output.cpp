/*
 * Prints the watch's events as lines flushed one by one, so that a reader on a pipe sees each at
 * once, and saves its flash image if a file is given.
 */
#include "sim/watch_output.hpp"

#include <cstdio>

#include "sim/atomic_file.hpp"

namespace zarnu::sim {

void announce(std::string_view line) {
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

void dump_flash(const std::optional<std::filesystem::path>& file, const Chip& chip) {
  if (file) write_file_atomically(*file, chip.flash().bytes());
}

}  // namespace zarnu::sim
