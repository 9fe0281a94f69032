// One update at a time per user, and one flash tool per port whoever started it: two tools on the
// one loader port spoil the flash.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/tool_runner.hpp"

namespace zarnu {

// Another update holds the port; what() is the text to show.
class PortClaimedError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class UpdateLock {
 public:
  virtual ~UpdateLock() = default;
  // Takes the lock, or returns false at once when another update of this user holds it. Throws
  // std::runtime_error with a German text when it cannot be taken for another reason.
  virtual bool try_lock() = 0;
  // Releases the lock and every port claimed under it.
  virtual void unlock() = 0;
  // Claims device for the flash tool while the lock is held, against updates of any user and any
  // instance; false when another update holds it. Throws std::runtime_error with a German text
  // when the port cannot be opened for another reason.
  virtual bool try_claim_port(const std::string& device) = 0;
  // Gives up the claimed port once the tool is done with it; the lock stays. The port's device
  // number passes to the next device that shows up, and the claim must not stay with it.
  virtual void release_port() = 0;
  // What the tool must inherit for the lock and the claimed ports to stay taken while it runs,
  // also once this program has gone.
  virtual std::vector<InheritedFile> held_for_tool() const = 0;
};

}  // namespace zarnu
