#include "tests/platform/fake_tool_script.hpp"

namespace zarnu {

std::string fake_tool_script::fake_tool_path() { return FAKE_TOOL; }

}  // namespace zarnu
