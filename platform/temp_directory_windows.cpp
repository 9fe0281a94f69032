#include <windows.h>

#include <stdexcept>
#include <string>

#include "platform/temp_directory.hpp"
#include "platform/win32_text.hpp"

namespace zarnu {

namespace fs = std::filesystem;

fs::path system_temp_directory(std::vector<std::string>& /*notes*/) {
  std::wstring name(MAX_PATH + 1, L'\0');
  const DWORD length = ::GetTempPathW(static_cast<DWORD>(name.size()), name.data());
  if (length == 0 || length > name.size()) throw_last_error("Temp-Verzeichnis nicht gefunden");
  name.resize(length);
  return fs::path(name);
}

std::optional<fs::path> user_runtime_directory() { return std::nullopt; }

bool is_own_private_directory(const fs::path& dir) {
  const DWORD attributes = ::GetFileAttributesW(dir.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 &&
         (attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0;
}

// The system's temp directory is the user's own on Windows, closed to other users by its place in
// the profile; inside it only a link or a junction in our directory's place could send the files
// elsewhere.
fs::path checked_private_directory(const fs::path& dir) {
  if (!::CreateDirectoryW(dir.c_str(), nullptr) && ::GetLastError() != ERROR_ALREADY_EXISTS) {
    throw_last_error("kann " + utf8(dir) + " nicht anlegen");
  }
  const DWORD attributes = ::GetFileAttributesW(dir.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES)
    throw_last_error("kann " + utf8(dir) + " nicht prüfen");
  if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
    throw std::runtime_error(utf8(dir) + " ist ein Link");
  }
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0)
    throw std::runtime_error(utf8(dir) + " ist kein Verzeichnis");
  return dir;
}

fs::path private_temp_directory(const fs::path& system_temp) {
  return checked_private_directory(system_temp / L"zarnu-updater");
}

PrivateDirectory private_directory(const std::optional<fs::path>& /*runtime_dir*/,
                                   const fs::path& system_temp) {
  return {private_temp_directory(system_temp), std::nullopt};
}

}  // namespace zarnu
