#include "payload/content_hash.hpp"

// Header-only: nothing to link, the same code for every target system.
#define XXH_INLINE_ALL
#include <xxhash.h>

namespace zarnu {

namespace {

ContentHash from_xxh(XXH128_hash_t hash) { return {hash.low64, hash.high64}; }

}  // namespace

ContentHash hash_of(std::string_view bytes) {
  return from_xxh(XXH3_128bits(bytes.data(), bytes.size()));
}

struct ContentHasher::State {
  XXH3_state_t xxh;
};

ContentHasher::ContentHasher() : state_(std::make_unique<State>()) {
  XXH3_128bits_reset(&state_->xxh);
}

ContentHasher::~ContentHasher() = default;

void ContentHasher::add(std::string_view piece) {
  XXH3_128bits_update(&state_->xxh, piece.data(), piece.size());
}

ContentHash ContentHasher::result() const { return from_xxh(XXH3_128bits_digest(&state_->xxh)); }

}  // namespace zarnu
