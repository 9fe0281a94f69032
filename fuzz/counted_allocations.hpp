// stb_image's allocations, counted: forced into the decoder's source by the fuzz build, so that a
// target can see the most memory the decoder held at once.
#pragma once

#include <cstddef>

namespace zarnu {

void* counted_malloc(std::size_t size);
void* counted_realloc(void* block, std::size_t size);
void counted_free(void* block);

// The most bytes held at once since the last reset_counted_peak().
std::size_t counted_peak();
void reset_counted_peak();

}  // namespace zarnu

#define STBI_MALLOC(size) zarnu::counted_malloc(size)
#define STBI_REALLOC(block, size) zarnu::counted_realloc(block, size)
#define STBI_FREE(block) zarnu::counted_free(block)
