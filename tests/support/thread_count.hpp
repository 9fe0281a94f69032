// The threads of this process now (Linux).
#pragma once

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <iterator>
#include <set>
#include <string>

namespace zarnu::test_support {

inline std::size_t thread_count() {
  const std::filesystem::directory_iterator tasks("/proc/self/task");
  return static_cast<std::size_t>(std::distance(begin(tasks), end(tasks)));
}

// Their ids.
inline std::set<std::string> thread_ids() {
  std::set<std::string> ids;
  for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
    ids.insert(task.path().filename());
  }
  return ids;
}

// Every thread that runs now ran already when `before` was taken: a thread started since has
// ended, even if one of the test's own ended meanwhile.
inline bool no_thread_since(const std::set<std::string>& before) {
  return std::ranges::includes(before, thread_ids());
}

}  // namespace zarnu::test_support
