#include <limits>
#include <stdexcept>

#include "platform/win32_text.hpp"

namespace zarnu {

namespace {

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

}  // namespace

std::wstring to_utf16(std::string_view utf8) {
  if (utf8.empty()) return {};
  const int size = checked_length(utf8.size());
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
  std::wstring text = message_in(code, MAKELANGID(LANG_GERMAN, SUBLANG_GERMAN));
  if (text.empty()) text = message_in(code, 0);
  if (text.empty()) return "Fehler " + std::to_string(code);
  return to_utf8(text);
}

void throw_last_error(const std::string& what) {
  throw std::runtime_error(what + ": " + win32_error_text(::GetLastError()));
}

std::string utf8(const std::filesystem::path& path) { return to_utf8(path.native()); }

}  // namespace zarnu
