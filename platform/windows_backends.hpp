// The Windows back-ends of the platform's services.
#pragma once

#include "platform/platform.hpp"

// Declares the concrete classes behind four platform interfaces: listing ports, touching a port at
// a given baud rate, checking port permission and running tools; they add no data members, and
// their signatures must keep matching the base classes.
class SystemPortScanner : public PortScanner {
 public:
  std::vector<PortInfo> list_ports() override;
};

class SystemResetSignal : public ResetSignal {
 public:
  void touch(const std::string& device, int baud, std::chrono::milliseconds read_timeout) override;
};

class SystemPortAccess : public PortAccess {
 public:
  std::optional<std::string> permission_problem(const std::string& device) override;
};

class SystemToolRunner : public ToolRunner {
 public:
  int run(const std::vector<std::string>& argv,
          const std::function<void(std::string_view chunk)>& on_output,
          const ToolLimits& limits) override;
};
