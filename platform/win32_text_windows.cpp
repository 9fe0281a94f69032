/*
 * Converts text between UTF-8 and UTF-16 and turns Win32 error codes into German messages.
 * win32_error_text() asks known_text() first, then message_in() for the system's wording, and ends
 * with the bare number. throw_last_error() wraps the result in an exception, and the system's
 * wording and paths pass through to_utf8().
 */
#include <limits>
#include <stdexcept>

#include "platform/error_texts.hpp"
#include "platform/win32_text.hpp"

namespace zarnu {

namespace {

// The conversion functions take lengths as int; a larger size would be cut or turn negative in the
// cast.
int checked_length(std::size_t size) {
  if (size > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
    throw std::length_error("Text zu lang");
  }
  return static_cast<int>(size);
}

// The system's text for code in one language, without the line end it carries; empty when the
// system has none in that language.
std::wstring message_in(DWORD code, DWORD language) {
  wchar_t* buffer = nullptr;
  // With ALLOCATE_BUFFER the function allocates the text itself and stores its address in buffer,
  // hence the cast of a pointer to a pointer; LocalFree must release it. IGNORE_INSERTS leaves
  // placeholders such as %1 alone, since no arguments are passed for them.
  const DWORD length = ::FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, code, language, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
  std::wstring text(buffer, length);
  ::LocalFree(buffer);
  while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r' || text.back() == L' ')) {
    text.pop_back();
  }
  return text;
}

// Ours for the codes a user meets, in the words the POSIX build gives the same reason; none for
// the others.
const char* known_text(DWORD code) {
  using namespace error_texts;
  // Codes for the same condition share one text, for instance both disk-full codes. A null result
  // sends win32_error_text() on to the system's own message.
  switch (code) {
    case ERROR_ACCESS_DENIED:
      return kAccessDenied;
    case ERROR_WRITE_PROTECT:
      return kReadOnly;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return kNoSpace;
    case ERROR_FILE_TOO_LARGE:
      return kFileTooLarge;
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
      return kMissing;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
      return kExists;
    case ERROR_DIRECTORY:
      return kNotADirectory;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
      return kNoMemory;
    case ERROR_TOO_MANY_OPEN_FILES:
      return kTooManyFiles;
    case ERROR_FILENAME_EXCED_RANGE:
      return kNameTooLong;
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_BUSY:
      return kInUse;
    case ERROR_DEVICE_NOT_CONNECTED:
    case ERROR_DEV_NOT_EXIST:
      return kNotConnected;
    case ERROR_GEN_FAILURE:
    case ERROR_IO_DEVICE:
      return kInputOutput;
    case ERROR_INVALID_PARAMETER:
      return kInvalid;
    case ERROR_BROKEN_PIPE:
    case ERROR_NO_DATA:
      return kOtherEndClosed;
    case ERROR_BAD_EXE_FORMAT:
      return kNotAProgram;
    case ERROR_OPERATION_ABORTED:
      return kInterrupted;
    case ERROR_NOT_SUPPORTED:
    case ERROR_CALL_NOT_IMPLEMENTED:
      return kUnsupported;
    case ERROR_SEM_TIMEOUT:
      return kTimedOut;
    default:
      return nullptr;
  }
}

}  // namespace

std::wstring to_utf16(std::string_view utf8) {
  // The API reports a length of 0 as an error, so empty text is answered here.
  if (utf8.empty()) return {};
  const int size = checked_length(utf8.size());
  // The first call only measures and the second fills the buffer. As the length is passed
  // explicitly, the input needs no terminator and none is counted in the result.
  const int length = ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0);
  std::wstring text(static_cast<std::size_t>(length), L'\0');
  ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, text.data(), length);
  return text;
}

std::string to_utf8(std::wstring_view utf16) {
  if (utf16.empty()) return {};
  const int size = checked_length(utf16.size());
  const int length =
      ::WideCharToMultiByte(CP_UTF8, 0, utf16.data(), size, nullptr, 0, nullptr, nullptr);
  std::string text(static_cast<std::size_t>(length), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, utf16.data(), size, text.data(), length, nullptr, nullptr);
  return text;
}

std::string win32_error_text(DWORD code) {
  if (const char* text = known_text(code)) return text;
  // Given one specific language, FormatMessage does not fall back to another, so an empty result
  // means there is no German text.
  const std::wstring german = message_in(code, MAKELANGID(LANG_GERMAN, SUBLANG_GERMAN));
  if (!german.empty()) return to_utf8(german);
  return error_texts::kSystemError + std::to_string(code);
}

// Call it right after the failed function, because a later API call may overwrite the thread's
// error code.
void throw_last_error(const std::string& what) {
  throw std::runtime_error(what + ": " + win32_error_text(::GetLastError()));
}

// Native paths are UTF-16 on Windows, so this avoids a detour through the ANSI code page.
std::string utf8(const std::filesystem::path& path) { return to_utf8(path.native()); }

}  // namespace zarnu
