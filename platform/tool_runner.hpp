// Child processes: posix_spawn with standard output and standard error in one pipe.
#pragma once

#include "platform/platform.hpp"

class SpawnToolRunner : public ToolRunner {
 public:
  SpawnToolRunner();
  int run(const std::vector<std::string>& argv,
          const std::function<void(std::string_view chunk)>& on_output,
          const ToolLimits& limits) override;
};
