/*
 * The kernel's link /proc/self/exe leads to the running executable.
 */
#include "platform/program_directory.hpp"

namespace zarnu {

std::filesystem::path program_directory() {
  return std::filesystem::read_symlink("/proc/self/exe").parent_path();
}

}  // namespace zarnu
