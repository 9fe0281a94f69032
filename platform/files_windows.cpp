#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <utility>

#include "platform/files.hpp"
#include "platform/unique_handle.hpp"
#include "platform/win32_text.hpp"

namespace zarnu {

namespace fs = std::filesystem;

namespace {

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

// A file on disk, not a link, a directory or a device such as "NUL" or "COM1".
bool is_regular(HANDLE file, std::uint64_t& size) {
  BY_HANDLE_FILE_INFORMATION info{};
  if (::GetFileType(file) != FILE_TYPE_DISK || !::GetFileInformationByHandle(file, &info) ||
      (info.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) != 0) {
    return false;
  }
  size = (static_cast<std::uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
  return true;
}

// Reads from the start at given offsets; a read through a handle moves its file pointer, which is
// put back afterwards.
bool read_regular(HANDLE file, std::uint64_t size,
                  const std::function<void(std::string_view)>& sink) {
  std::uint64_t actual = 0;
  LARGE_INTEGER position{};
  if (!is_regular(file, actual) || actual != size ||
      !::SetFilePointerEx(file, LARGE_INTEGER{}, &position, FILE_CURRENT)) {
    return false;
  }
  std::string piece(std::size_t{1} << 16, '\0');
  std::uint64_t offset = 0;
  bool whole = false;
  for (;;) {
    OVERLAPPED at{};
    at.Offset = static_cast<DWORD>(offset);
    at.OffsetHigh = static_cast<DWORD>(offset >> 32);
    DWORD got = 0;
    if (!::ReadFile(file, piece.data(), static_cast<DWORD>(piece.size()), &got, &at) &&
        ::GetLastError() != ERROR_HANDLE_EOF) {
      break;
    }
    if (got == 0) {
      whole = offset == size;
      break;
    }
    offset += got;
    if (offset > size) break;
    sink({piece.data(), got});
  }
  ::SetFilePointerEx(file, position, nullptr, FILE_BEGIN);
  return whole;
}

// Whether text survives the ANSI code page, in which most console programs (bossac.exe among
// them) receive their arguments.
bool fits_ansi_code_page(const std::wstring& text) {
  if (::GetACP() == CP_UTF8) return true;
  BOOL lost = FALSE;
  ::WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, text.data(), static_cast<int>(text.size()),
                        nullptr, 0, nullptr, &lost);
  return !lost;
}

// A name beyond the ANSI code page (a Cyrillic user name on a German Windows) would reach such a
// program as "?"; its short form, where the volume keeps one, does not.
std::wstring readable_by_ansi_programs(const std::wstring& path) {
  if (fits_ansi_code_page(path)) return path;
  std::wstring short_path(MAX_PATH, L'\0');
  DWORD length =
      ::GetShortPathNameW(path.c_str(), short_path.data(), static_cast<DWORD>(short_path.size()));
  if (length >= short_path.size()) {
    short_path.resize(length);
    length = ::GetShortPathNameW(path.c_str(), short_path.data(), length);
  }
  if (length == 0 || length >= short_path.size()) return path;
  short_path.resize(length);
  return fits_ansi_code_page(short_path) ? short_path : path;
}

}  // namespace

// Windows has no execute bit: every regular file may be started, so executable asks for nothing.
ReplacementFile::ReplacementFile(const fs::path& target, const FileContent& content,
                                 bool /*executable*/)
    : target_(target) {
  std::wstring name;
  UniqueHandle handle = create_beside(target, name);
  if (!handle.valid()) throw_last_error("kann " + utf8(target) + " nicht schreiben");
  written_ = name;
  try {
    content([&](std::string_view piece) { write_all(handle.get(), piece, target); });
    if (!::CloseHandle(handle.release())) {
      throw_last_error("kann " + utf8(target) + " nicht schreiben");
    }
  } catch (...) {
    handle.reset();  // an open file cannot be deleted
    discard();
    throw;
  }
}

ReplacementFile::~ReplacementFile() { discard(); }

void ReplacementFile::discard() noexcept {
  if (!written_.empty()) ::DeleteFileW(written_.c_str());
  written_.clear();
}

ReplacementFile::ReplacementFile(ReplacementFile&& other) noexcept
    : target_(std::move(other.target_)), written_(std::exchange(other.written_, {})) {}

// Replacing fails while the target runs or is open without delete sharing: it stays as it is.
void ReplacementFile::place() {
  if (!::MoveFileExW(written_.c_str(), target_.c_str(), MOVEFILE_REPLACE_EXISTING)) {
    throw_last_error("kann " + utf8(target_) + " nicht ersetzen");
  }
  written_.clear();
}

void replace_file(const fs::path& target, const FileContent& content, bool executable) {
  ReplacementFile(target, content, executable).place();
}

// Files carry no owner or mode of the program's making here: the private directory lies in the
// user's own profile, and what replace_file leaves is a plain file, no link.
bool is_own_private_file(const fs::path& file, bool /*executable*/) {
  const DWORD attributes = ::GetFileAttributesW(file.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES &&
         (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) == 0;
}

bool read_regular_file(const fs::path& file, std::uint64_t size,
                       const std::function<void(std::string_view)>& sink) {
  const UniqueHandle handle(::CreateFileW(file.c_str(), GENERIC_READ,
                                          FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                                          OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
  return handle.valid() && read_regular(handle.get(), size, sink);
}

bool read_regular_file(int fd, std::uint64_t size,
                       const std::function<void(std::string_view)>& sink) {
  const HANDLE handle = reinterpret_cast<HANDLE>(::_get_osfhandle(fd));
  return handle != INVALID_HANDLE_VALUE && read_regular(handle, size, sink);
}

std::optional<OpenFile> open_regular_file(const fs::path& file) {
  UniqueHandle handle(::CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE,
                                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  std::uint64_t size = 0;
  if (!handle.valid() || !is_regular(handle.get(), size)) return std::nullopt;
  const int fd = ::_open_osfhandle(reinterpret_cast<intptr_t>(handle.get()), _O_RDONLY);
  if (fd < 0) return std::nullopt;
  handle.release();
  return OpenFile{UniqueFd(fd), size};
}

std::optional<std::string> read_next(int fd, std::size_t count) {
  const HANDLE handle = reinterpret_cast<HANDLE>(::_get_osfhandle(fd));
  if (handle == INVALID_HANDLE_VALUE) return std::nullopt;
  std::string bytes(count, '\0');
  std::size_t have = 0;
  while (have < count) {
    DWORD got = 0;
    if (!::ReadFile(handle, bytes.data() + have, static_cast<DWORD>(count - have), &got, nullptr)) {
      return std::nullopt;
    }
    if (got == 0) break;
    have += got;
  }
  bytes.resize(have);
  return bytes;
}

// Without write or delete sharing: while the file is held nobody can change, replace or rename it,
// so its name keeps to what was checked through the handle.
int open_for_reading(const fs::path& file) {
  UniqueHandle handle(::CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
  std::uint64_t size = 0;
  if (!handle.valid() || !is_regular(handle.get(), size)) return -1;
  const int fd = ::_open_osfhandle(reinterpret_cast<intptr_t>(handle.get()), _O_RDONLY);
  if (fd >= 0) handle.release();
  return fd;
}

// Windows has no execute bit: every regular file may be started.
bool runnable_by_owner(int /*fd*/) { return true; }

namespace {

std::string path_of_open_file(int fd) {
  const HANDLE handle = reinterpret_cast<HANDLE>(::_get_osfhandle(fd));
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length =
        ::GetFinalPathNameByHandleW(handle, path.data(), static_cast<DWORD>(path.size()), 0);
    if (length == 0) throw_last_error("der Pfad einer offenen Datei lässt sich nicht bestimmen");
    if (length < path.size()) {
      path.resize(length);
      break;
    }
    path.resize(length);
  }
  // The name comes as "\\?\C:\..."; a program started under it would see that form as its own.
  constexpr std::wstring_view kLocal = L"\\\\?\\";
  if (path.starts_with(kLocal) && path.compare(kLocal.size(), 4, L"UNC\\") != 0) {
    path.erase(0, kLocal.size());
  }
  return to_utf8(readable_by_ansi_programs(path));
}

}  // namespace

// Held open without sharing the right to write, so the file stays what was checked for as long as
// the program lives; the tool opens it again by its own path.
ToolFile file_for_tool(UniqueFd fd, bool /*executable*/, int /*number*/) {
  std::string path = path_of_open_file(fd.get());
  return {std::move(fd), std::move(path), std::nullopt};
}

}  // namespace zarnu
