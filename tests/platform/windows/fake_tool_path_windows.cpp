#include "platform/program_directory.hpp"
#include "tests/platform/fake_tool_script.hpp"

namespace zarnu {

// Built beside the tests.
std::string fake_tool_script::fake_tool_path() {
  return (program_directory() / "fake_tool_windows.exe").string();
}

}  // namespace zarnu
