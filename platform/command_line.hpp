// The one text that carries a program's arguments on Windows, quoted so that the C runtime's
// parser (and CommandLineToArgvW) hands the program exactly the vector it was given.
#pragma once

#include <string>
#include <vector>

namespace zarnu {

// argv[0] is the program's path, which is parsed by simpler rules: it is always put in quotes and
// may not hold one (no Windows file name does). Throws std::invalid_argument for an empty argv or
// a quote in argv[0].
std::string windows_command_line(const std::vector<std::string>& argv);

}  // namespace zarnu
