// A line of the log, and how it enters the log.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zarnu {

// A log line and, for a progress drawing of the flash tool, its progress value.
struct LogLine {
  std::string text;
  std::optional<double> progress;
};

// The text to append for one log line: the line and its line break. A line longer than
// max_chars characters is broken after every max_chars of them: Tk's text widget lays out one
// very long line again at every change (a megabyte takes it minutes), while the same text in
// pieces costs next to nothing and wraps in the log just as it would have.
std::string log_entry(std::string_view line, std::size_t max_chars = 1000);

}  // namespace zarnu
