// A strong hash of a byte string (XXH3, 128 bits): tells the embedded payloads from any other
// content of the same size.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

namespace zarnu {

struct ContentHash {
  std::uint64_t low = 0;
  std::uint64_t high = 0;
  friend bool operator==(const ContentHash&, const ContentHash&) = default;
};

ContentHash hash_of(std::string_view bytes);

// The hash of bytes handed over in pieces; equal to hash_of() of the pieces joined.
class ContentHasher {
 public:
  ContentHasher();
  ~ContentHasher();
  ContentHasher(const ContentHasher&) = delete;
  ContentHasher& operator=(const ContentHasher&) = delete;

  void add(std::string_view piece);
  ContentHash result() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace zarnu
