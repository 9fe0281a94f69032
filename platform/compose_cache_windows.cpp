#include "platform/compose_cache.hpp"

namespace zarnu {

void use_compose_cache_in(const std::filesystem::path& /*dir*/) {}

}  // namespace zarnu
