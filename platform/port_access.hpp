// Whether the current user may open a port at all, asked before anything touches the watch.
#pragma once

#include <optional>
#include <string>

namespace zarnu {

class PortAccess {
 public:
  virtual ~PortAccess() = default;
  // A German text that says how the user gets the right to open device, when the current user
  // may not open it for reading and writing; else none. Other failures (a missing device and the
  // like) are left to whoever opens it.
  virtual std::optional<std::string> permission_problem(const std::string& device) = 0;
};

}  // namespace zarnu
