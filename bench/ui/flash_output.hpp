// The output of bossac -d flashing a 170,472-byte image (2,664 pages of 64 bytes), in the form
// the tool prints it, as the update's reader hands it on: split at "\r", "\n" or "\r\n".
#pragma once

#include <string>
#include <vector>

// The raw text on the tool's standard output.
std::string flash_output_text();

// The text split into lines, each without its line end.
std::vector<std::string> split_lines(const std::string& text);
