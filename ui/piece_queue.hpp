// Bytes held in pieces and read from the front, each piece let go as soon as it is read: what a
// reader copies elsewhere is not held twice for longer than one piece.
#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>

namespace zarnu {

class PieceQueue {
 public:
  void append(std::string_view bytes);

  // Moves up to count bytes from the front to into, or drops them where into is null; returns
  // how many there were.
  std::size_t take(char* into, std::size_t count);

  bool empty() const { return pieces_.empty(); }

 private:
  std::deque<std::string> pieces_;
  std::size_t read_of_front_ = 0;
};

}  // namespace zarnu
