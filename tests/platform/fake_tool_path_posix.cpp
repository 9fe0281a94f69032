#include "tests/platform/fake_tool_script.hpp"

std::string fake_tool_script::fake_tool_path() { return FAKE_TOOL; }
