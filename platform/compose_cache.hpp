// libX11 parses the keyboard's Compose file (half a megabyte) whenever Tk opens its input
// method, three times per start, unless it may keep the parsed table in a cache; its default
// cache directory rarely exists.
#pragma once

#include <filesystem>

namespace zarnu {

// Points libX11's Compose cache (XCOMPOSECACHE) into dir, unless the user chose a cache; input
// methods stay as they are. To be called before Tk starts and before any thread that reads the
// environment runs, as it changes it. libX11 never uses such a cache for root, and Windows has
// none.
void use_compose_cache_in(const std::filesystem::path& dir);

}  // namespace zarnu
