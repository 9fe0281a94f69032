// How many threads this process has now (Linux).
#pragma once

#include <cstddef>
#include <filesystem>
#include <iterator>

namespace test_support {

inline std::size_t thread_count() {
  const std::filesystem::directory_iterator tasks("/proc/self/task");
  return static_cast<std::size_t>(std::distance(begin(tasks), end(tasks)));
}

}  // namespace test_support
