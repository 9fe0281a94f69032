/*
 * Builds two maps from a flat list of files, one from path to bytes and one from directory to the
 * names in it, and answers lookups from them.
 */
#include "script_library/memory_tree.hpp"

namespace zarnu {

MemoryTree::MemoryTree(const std::vector<MemoryFile>& files) {
  // The root exists even when there are no files.
  directories_[""];
  for (const MemoryFile& file : files) {
    // If a path occurs twice, the first entry's bytes stay.
    files_.emplace(file.path, file.bytes);
    // Each leading part of the path is a directory that holds the next part.
    std::string_view rest = file.path;
    std::string parent;
    // "a/b/c" puts a into "", b into "a" and, after the loop, c into "a/b".
    for (auto slash = rest.find('/'); slash != std::string_view::npos; slash = rest.find('/')) {
      const std::string_view name = rest.substr(0, slash);
      directories_[parent].emplace(name);
      if (!parent.empty()) parent += '/';
      parent += name;
      directories_[parent];
      rest.remove_prefix(slash + 1);
    }
    directories_[parent].emplace(rest);
  }
}

std::optional<std::string_view> MemoryTree::file(std::string_view path) const {
  const auto found = files_.find(path);
  if (found == files_.end()) return std::nullopt;
  return found->second;
}

bool MemoryTree::is_directory(std::string_view path) const {
  return directories_.find(path) != directories_.end();
}

const std::set<std::string, std::less<>>& MemoryTree::entries(std::string_view path) const {
  // Static because the function returns a reference.
  static const std::set<std::string, std::less<>> kNone;
  const auto found = directories_.find(path);
  return found == directories_.end() ? kNone : found->second;
}

}  // namespace zarnu
