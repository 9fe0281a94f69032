// Stands in for the program in the tool runner's tests: runs the fake tool (the path and the
// actions are its arguments) and ends at once when the first output arrives, as the program does
// when its window is closed during a flash.
#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/system_platform.hpp"

int main(int argc, char** argv) {
  const std::vector<std::string> tool(argv + 1, argv + argc);
  zarnu::SystemToolRunner().run(
      tool, [](std::string_view) { std::_Exit(0); }, zarnu::ToolLimits{std::chrono::seconds(60)});
  return 1;
}
