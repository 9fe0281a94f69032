#include <windows.h>

#include <stdexcept>

#include "platform/system_platform.hpp"
#include "platform/temp_directory.hpp"
#include "platform/unique_handle.hpp"
#include "platform/win32_text.hpp"

struct SystemUpdateLock::Held {
  UniqueHandle file;
};

SystemUpdateLock::SystemUpdateLock(std::function<std::filesystem::path()> directory)
    : directory_(std::move(directory)) {}

SystemUpdateLock::~SystemUpdateLock() = default;

bool SystemUpdateLock::try_lock() {
  const std::filesystem::path file = directory_() / "update.lock";
  // FILE_FLAG_OPEN_REPARSE_POINT: a link planted under the name is opened itself, never followed.
  UniqueHandle handle(::CreateFileW(file.c_str(), GENERIC_READ | GENERIC_WRITE,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
  if (!handle.valid()) {
    throw std::runtime_error(to_utf8(file.native()) +
                             " lässt sich nicht öffnen: " + win32_error_text(::GetLastError()));
  }
  // The lock goes with the handle: it ends when the handle is closed, also when the program dies.
  OVERLAPPED at{};
  if (!::LockFileEx(handle.get(), LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0,
                    &at)) {
    const DWORD error = ::GetLastError();
    if (error == ERROR_LOCK_VIOLATION) return false;
    throw std::runtime_error(to_utf8(file.native()) +
                             " lässt sich nicht sperren: " + win32_error_text(error));
  }
  held_ = std::make_unique<Held>(Held{std::move(handle)});
  return true;
}

void SystemUpdateLock::unlock() { held_.reset(); }

std::filesystem::path private_system_temp_directory() {
  return private_temp_directory(system_temp_directory());
}
