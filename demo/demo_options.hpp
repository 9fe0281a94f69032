// Command line of the demo program (the shipped program has none).
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace zarnu {

struct DemoOptions {
  std::string ports_file;
  bool autostart = false;
};

// Returns none, after printing the usage to standard error, for anything it does not know.
std::optional<DemoOptions> parse_demo_options(const std::vector<std::string>& args);

}  // namespace zarnu
