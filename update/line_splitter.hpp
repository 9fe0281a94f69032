// Cuts the flash tool's output into lines as it arrives.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace zarnu {

// A line ends at "\n", "\r" or "\r\n". The tool draws its progress bar with bare carriage
// returns, so each drawing becomes a line of its own; a "\r\n" split across two chunks still ends
// only one line.
class LineSplitter {
 public:
  using LineFn = std::function<void(std::string_view line)>;

  explicit LineSplitter(LineFn on_line) : on_line_(std::move(on_line)) {}

  // Hands every line that this chunk completes to on_line, without its line end.
  void feed(std::string_view chunk);
  // Hands text left after the last line end over as a last line.
  void finish();

 private:
  LineFn on_line_;
  std::string partial_;
  bool after_carriage_return_ = false;
};

}  // namespace zarnu
