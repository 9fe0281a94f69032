// How a line enters the log.
#pragma once

#include <string>
#include <string_view>

// The text to append for one log line: the line and its line break. A line longer than
// max_chars characters is broken after every max_chars of them: Tk's text widget lays out one
// very long line again at every change (a megabyte takes it minutes), while the same text in
// pieces costs next to nothing and wraps in the log just as it would have.
std::string log_entry(std::string_view line, std::size_t max_chars = 1000);
