#include "platform/compose_cache.hpp"

void use_compose_cache_in(const std::filesystem::path& /*dir*/) {}
