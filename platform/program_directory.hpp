// Where the program lies: the fallback tool and the step pictures are looked for there.
#pragma once

#include <filesystem>

namespace zarnu {

// The directory that holds the running executable.
std::filesystem::path program_directory();

}  // namespace zarnu
