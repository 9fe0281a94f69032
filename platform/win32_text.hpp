// Texts across the Win32 boundary: UTF-16 inside Windows, UTF-8 in our own code.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

namespace zarnu {

// Invalid sequences become U+FFFD in both directions, so no text handed across can throw.
std::wstring to_utf16(std::string_view utf8);
std::string to_utf8(std::wstring_view utf16);

// The system's text for a Win32 error code: German where the system has German texts, else in
// the language of the user's system; the bare number only when the system has no text at all.
std::string win32_error_text(DWORD code);

}  // namespace zarnu
