/*
 * Sets an environment variable; zero keeps a value already there.
 */
#include <stdlib.h>

#include "platform/compose_cache.hpp"

namespace zarnu {

void use_compose_cache_in(const std::filesystem::path& dir) {
  ::setenv("XCOMPOSECACHE", dir.c_str(), 0);
}

}  // namespace zarnu
