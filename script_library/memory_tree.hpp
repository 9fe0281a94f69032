// The directory tree that a set of in-memory files makes: lookups by relative path.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "script_library/memory_filesystem.hpp"

namespace zarnu {

class MemoryTree {
 public:
  explicit MemoryTree(const std::vector<MemoryFile>& files);

  // The bytes of the file at path, or none when path is not a file.
  std::optional<std::string_view> file(std::string_view path) const;
  // Whether path is a directory; "" is the root.
  bool is_directory(std::string_view path) const;
  bool exists(std::string_view path) const { return file(path) || is_directory(path); }
  // The names directly inside the directory at path (none for anything else), sorted.
  const std::set<std::string, std::less<>>& entries(std::string_view path) const;

 private:
  std::map<std::string, std::string_view, std::less<>> files_;
  std::map<std::string, std::set<std::string, std::less<>>, std::less<>> directories_;
};

}  // namespace zarnu
