/*
 * Wraps malloc, realloc and free so that each block carries its requested size in a prefix, which
 * realloc and free read back. From those sizes it keeps a running total and its high-water mark in
 * plain globals shared by every caller.
 */
#include "fuzz/counted_allocations.hpp"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace zarnu {

namespace {

// Each block starts with its size, padded so that what follows stays aligned.
constexpr std::size_t kPrefix = alignof(std::max_align_t);

std::size_t held = 0;
std::size_t peak = 0;

std::size_t& size_of(void* block) {
  return *reinterpret_cast<std::size_t*>(static_cast<char*>(block) - kPrefix);
}

void* counted(void* raw, std::size_t size) {
  if (raw == nullptr) return nullptr;
  *static_cast<std::size_t*>(raw) = size;
  held += size;
  peak = std::max(peak, held);
  return static_cast<char*>(raw) + kPrefix;
}

}  // namespace

void* counted_malloc(std::size_t size) { return counted(std::malloc(kPrefix + size), size); }

void* counted_realloc(void* block, std::size_t size) {
  if (block == nullptr) return counted_malloc(size);
  const std::size_t old = size_of(block);
  void* raw = std::realloc(static_cast<char*>(block) - kPrefix, kPrefix + size);
  // A failed realloc leaves the old block alive, so its size must stay in the total.
  if (raw == nullptr) return nullptr;
  held -= old;
  return counted(raw, size);
}

void counted_free(void* block) {
  if (block == nullptr) return;
  held -= size_of(block);
  std::free(static_cast<char*>(block) - kPrefix);
}

std::size_t counted_peak() { return peak; }

// Blocks that outlive the reset still count.
void reset_counted_peak() { peak = held; }

}  // namespace zarnu
