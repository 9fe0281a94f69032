// A fresh directory under the system's temp directory, open to its owner alone, removed with
// everything in it.
#pragma once

#include <filesystem>
#include <random>
#include <string>

namespace zarnu::test_support {

class TempDir {
 public:
  explicit TempDir(const std::string& prefix = "updater-test") {
    std::random_device random;
    // create_directory reports a directory that already stood there, so a name is never shared.
    do {
      path_ = std::filesystem::temp_directory_path() / (prefix + "-" + std::to_string(random()));
    } while (!std::filesystem::create_directory(path_));
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all);
  }
  ~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace zarnu::test_support
