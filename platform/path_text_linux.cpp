#include "platform/path_text.hpp"

namespace zarnu {

// The bytes are the name: POSIX paths need not be valid UTF-8 at all.
std::filesystem::path path_from_utf8(std::string_view text) { return std::filesystem::path(text); }

}  // namespace zarnu
