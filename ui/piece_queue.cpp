#include "ui/piece_queue.hpp"

#include <algorithm>

namespace zarnu {

namespace {

constexpr std::size_t kPieceSize = std::size_t{1} << 16;

}  // namespace

void PieceQueue::append(std::string_view bytes) {
  while (!bytes.empty()) {
    if (pieces_.empty() || pieces_.back().size() == kPieceSize) pieces_.emplace_back();
    std::string& back = pieces_.back();
    const std::size_t now = std::min(bytes.size(), kPieceSize - back.size());
    back.append(bytes.substr(0, now));
    bytes.remove_prefix(now);
  }
}

std::size_t PieceQueue::take(char* into, std::size_t count) {
  std::size_t taken = 0;
  while (taken < count && !pieces_.empty()) {
    const std::string& front = pieces_.front();
    const std::size_t now = std::min(count - taken, front.size() - read_of_front_);
    if (into != nullptr) front.copy(into + taken, now, read_of_front_);
    read_of_front_ += now;
    taken += now;
    if (read_of_front_ == front.size()) {
      pieces_.pop_front();
      read_of_front_ = 0;
    }
  }
  return taken;
}

}  // namespace zarnu
