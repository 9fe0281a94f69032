/*
 * Converts to UTF-16 first, the native form of Windows paths.
 */
#include "platform/path_text.hpp"
#include "platform/win32_text.hpp"

namespace zarnu {

std::filesystem::path path_from_utf8(std::string_view text) {
  return std::filesystem::path(to_utf16(text));
}

}  // namespace zarnu
