/*
 * Asks Windows for the executable's full path, in a growing buffer, and cuts off the file name.
 */
#include <windows.h>

#include <stdexcept>
#include <string>

#include "platform/program_directory.hpp"
#include "platform/win32_text.hpp"

namespace zarnu {

namespace fs = std::filesystem;

fs::path program_directory() {
  std::wstring name(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length =
        ::GetModuleFileNameW(nullptr, name.data(), static_cast<DWORD>(name.size()));
    if (length == 0)
      throw std::runtime_error("Programmverzeichnis nicht gefunden: " +
                               win32_error_text(::GetLastError()));
    // A cut-off path returns the full buffer size, so only a smaller length is complete; otherwise
    // 260 characters become 520, then 1040.
    if (length < name.size()) {
      name.resize(length);
      return fs::path(name).parent_path();
    }
    name.resize(name.size() * 2);
  }
}

}  // namespace zarnu
