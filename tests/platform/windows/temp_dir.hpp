// A fresh directory for one test, removed with everything in it afterwards.
#pragma once

#include <windows.h>

#include <filesystem>
#include <string>

class TempDir {
 public:
  TempDir() {
    // Shared by all objects of the process; together with the process id it gives each one its own
    // name.
    static unsigned counter = 0;
    path_ = std::filesystem::temp_directory_path() /
            (L"winplat-test-" + std::to_wstring(::GetCurrentProcessId()) + L"-" +
             std::to_wstring(counter++));
    std::filesystem::create_directory(path_);
  }
  ~TempDir() {
    // Takes the error instead of an exception, which must not leave a destructor; a file still
    // open may leave the directory behind.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};
