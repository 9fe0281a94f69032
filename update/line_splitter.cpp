/*
 * Gathers characters until a line end arrives, keeping the unfinished rest between calls.
 */
#include "update/line_splitter.hpp"

namespace zarnu {

void LineSplitter::feed(std::string_view chunk) {
  while (!chunk.empty()) {
    if (after_carriage_return_ && chunk.front() == '\n') chunk.remove_prefix(1);
    after_carriage_return_ = false;
    const std::size_t end = chunk.find_first_of("\r\n");
    if (end == std::string_view::npos) {
      partial_.append(chunk);
      return;
    }
    partial_.append(chunk.substr(0, end));
    after_carriage_return_ = chunk[end] == '\r';
    // The view points into partial_, which is cleared right after, so on_line_ must copy whatever
    // it wants to keep.
    on_line_(partial_);
    partial_.clear();
    chunk.remove_prefix(end + 1);
  }
}

void LineSplitter::finish() {
  if (partial_.empty()) return;
  on_line_(partial_);
  partial_.clear();
}

}  // namespace zarnu
