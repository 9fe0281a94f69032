// Texts across the Win32 boundary: UTF-16 inside Windows, UTF-8 in our own code.
#pragma once

#include <windows.h>

#include <filesystem>
#include <string>
#include <string_view>

namespace zarnu {

// Invalid sequences become U+FFFD in both directions, so no text handed across can throw.
std::wstring to_utf16(std::string_view utf8);
std::string to_utf8(std::wstring_view utf16);

// The German text of a Win32 error code: the words of error_texts.hpp for the failures a user
// meets, else the system's German text, else "Systemfehler" and the number; never a sentence in
// another language.
std::string win32_error_text(DWORD code);

// Throws std::runtime_error with what, a colon and the text of the thread's last Win32 error.
[[noreturn]] void throw_last_error(const std::string& what);

// A path as UTF-8, for the texts of failures.
std::string utf8(const std::filesystem::path& path);

}  // namespace zarnu
