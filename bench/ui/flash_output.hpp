// The output of bossac -d flashing a 170,472-byte image (2,664 pages of 64 bytes), in the form
// the tool prints it.
#pragma once

#include <string>

namespace zarnu {

// The raw text on the tool's standard output.
std::string flash_output_text();

}  // namespace zarnu
