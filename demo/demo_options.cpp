#include "demo/demo_options.hpp"

#include <iostream>

namespace zarnu {

std::optional<DemoOptions> parse_demo_options(const std::vector<std::string>& args) {
  DemoOptions options;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--autostart") {
      options.autostart = true;
    } else if (args[i] == "--ports-file" && i + 1 < args.size()) {
      options.ports_file = args[++i];
    } else {
      options.ports_file.clear();
      break;
    }
  }
  if (options.ports_file.empty()) {
    std::cerr << "usage: zarnu-updater-demo --ports-file FILE [--autostart]\n";
    return std::nullopt;
  }
  return options;
}

}  // namespace zarnu
