// The signal that restarts the watch into its loader: its port opened at 1200 baud and closed.
#pragma once

#include <chrono>
#include <string>

#include "platform/update_lock.hpp"

namespace zarnu {

class ResetSignal {
 public:
  virtual ~ResetSignal() = default;
  // Opens device at baud with the given read timeout and closes it again with DTR falling,
  // sending nothing.
  // Throws PortClaimedError, having changed nothing, when another update has claimed the port
  // (UpdateLock::try_claim_port), std::runtime_error with a German text when the open or the
  // close fails.
  virtual void touch(const std::string& device, int baud,
                     std::chrono::milliseconds read_timeout) = 0;
};

}  // namespace zarnu
