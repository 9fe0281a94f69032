// Paths cross our own code as UTF-8 text (what path::string() gives on both systems); this turns
// such a text back into a path. On Windows the library's own conversion from a narrow string
// takes each byte for a character, which breaks every name beyond ASCII ("C:\Users\Jürgen").
#pragma once

#include <filesystem>
#include <string_view>

namespace zarnu {

std::filesystem::path path_from_utf8(std::string_view text);

}  // namespace zarnu
