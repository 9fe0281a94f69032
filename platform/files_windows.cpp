#include <windows.h>

#include <atomic>
#include <stdexcept>
#include <string>

#include "platform/files.hpp"
#include "platform/unique_handle.hpp"
#include "platform/win32_text.hpp"

namespace fs = std::filesystem;

namespace {

[[noreturn]] void throw_last_error(const std::string& what) {
  throw std::runtime_error(what + ": " + win32_error_text(::GetLastError()));
}

std::string utf8(const fs::path& path) { return to_utf8(path.native()); }

void write_all(HANDLE file, std::string_view bytes, const fs::path& target) {
  while (!bytes.empty()) {
    const DWORD piece = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1 << 20));
    DWORD written = 0;
    if (!::WriteFile(file, bytes.data(), piece, &written, nullptr)) {
      throw_last_error("kann " + utf8(target) + " nicht schreiben");
    }
    bytes.remove_prefix(written);
  }
}

// The half-written file beside the target goes again unless it was moved into place; it is
// closed first, as an open file cannot be deleted.
struct TemporaryFile {
  std::wstring path;
  UniqueHandle handle;
  bool placed = false;
  ~TemporaryFile() {
    handle.reset();
    if (!placed) ::DeleteFileW(path.c_str());
  }
};

// CREATE_NEW never opens what is already there, so a link planted under the name is not followed;
// a name that is taken is tried again with the next number.
UniqueHandle create_beside(const fs::path& target, std::wstring& name) {
  static std::atomic<unsigned> counter{0};
  for (int attempt = 0; attempt < 100; ++attempt) {
    name = target.native() + L"." + std::to_wstring(::GetCurrentProcessId()) + L"-" +
           std::to_wstring(counter++) + L".tmp";
    UniqueHandle file(::CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_NORMAL, nullptr));
    if (file.valid() || ::GetLastError() != ERROR_FILE_EXISTS) return file;
  }
  ::SetLastError(ERROR_FILE_EXISTS);
  return UniqueHandle();
}

bool read_exactly(HANDLE file, char* buffer, std::size_t size) {
  while (size > 0) {
    const DWORD piece = static_cast<DWORD>(std::min<std::size_t>(size, 1 << 20));
    DWORD got = 0;
    if (!::ReadFile(file, buffer, piece, &got, nullptr) || got == 0) return false;
    buffer += got;
    size -= got;
  }
  return true;
}

}  // namespace

fs::path program_directory() {
  std::wstring name(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length =
        ::GetModuleFileNameW(nullptr, name.data(), static_cast<DWORD>(name.size()));
    if (length == 0) throw_last_error("Programmverzeichnis nicht gefunden");
    if (length < name.size()) {
      name.resize(length);
      return fs::path(name).parent_path();
    }
    name.resize(name.size() * 2);
  }
}

fs::path system_temp_directory() {
  std::wstring name(MAX_PATH + 1, L'\0');
  const DWORD length = ::GetTempPathW(static_cast<DWORD>(name.size()), name.data());
  if (length == 0 || length > name.size()) throw_last_error("Temp-Verzeichnis nicht gefunden");
  name.resize(length);
  return fs::path(name);
}

// The system's temp directory is the user's own on Windows, closed to other users by its place in
// the profile; inside it only a link or a junction in our directory's place could send the files
// elsewhere.
fs::path private_temp_directory(const fs::path& system_temp) {
  const fs::path dir = system_temp / L"zarnu-updater";
  if (!::CreateDirectoryW(dir.c_str(), nullptr) && ::GetLastError() != ERROR_ALREADY_EXISTS) {
    throw_last_error("kann " + utf8(dir) + " nicht anlegen");
  }
  const DWORD attributes = ::GetFileAttributesW(dir.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) throw_last_error("kann " + utf8(dir) + " nicht prüfen");
  if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
    throw std::runtime_error(utf8(dir) + " ist ein Link");
  }
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) throw std::runtime_error(utf8(dir) + " ist kein Verzeichnis");
  return dir;
}

// Windows has no execute bit: every regular file may be started, so executable asks for nothing.
void replace_file(const fs::path& target, const FileContent& content, bool /*executable*/) {
  TemporaryFile temporary;
  temporary.handle = create_beside(target, temporary.path);
  if (!temporary.handle.valid()) throw_last_error("kann " + utf8(target) + " nicht schreiben");
  content([&](std::string_view piece) { write_all(temporary.handle.get(), piece, target); });
  if (!::CloseHandle(temporary.handle.release())) {
    throw_last_error("kann " + utf8(target) + " nicht schreiben");
  }
  // Replacing fails while the target runs or is open without delete sharing: it stays as it is.
  if (!::MoveFileExW(temporary.path.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING)) {
    throw_last_error("kann " + utf8(target) + " nicht ersetzen");
  }
  temporary.placed = true;
}

bool file_holds(const fs::path& file, std::size_t size, const FileContent& content,
                bool /*executable*/) {
  // No write sharing: nobody changes the file while it is compared.
  UniqueHandle handle(::CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE,
                                    nullptr, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
  BY_HANDLE_FILE_INFORMATION info{};
  if (!handle.valid() || !::GetFileInformationByHandle(handle.get(), &info) ||
      (info.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) != 0 ||
      ((static_cast<std::uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow) != size) {
    return false;
  }
  std::string buffer;
  bool same = true;
  content([&](std::string_view piece) {
    if (!same) return;
    buffer.resize(piece.size());
    same = read_exactly(handle.get(), buffer.data(), piece.size()) && buffer == piece;
  });
  char extra;
  DWORD got = 0;
  return same && ::ReadFile(handle.get(), &extra, 1, &got, nullptr) && got == 0;
}
