// A program of the tests started directly, inheriting nothing, as another program would be.
#pragma once

#include <windows.h>

#include <filesystem>
#include <string>

#include "platform/unique_handle.hpp"

namespace zarnu {

// line is the whole command line, the program's name first; none when it cannot start.
inline UniqueHandle start_program(const std::filesystem::path& program, std::wstring line) {
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION started{};
  if (!::CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &started)) {
    return UniqueHandle();
  }
  ::CloseHandle(started.hThread);
  return UniqueHandle(started.hProcess);
}

}  // namespace zarnu
