// One update at a time per user: two that run the tool on the one loader port spoil the flash.
#pragma once

namespace zarnu {

class UpdateLock {
 public:
  virtual ~UpdateLock() = default;
  // Takes the lock, or returns false at once when another update of this user holds it. Throws
  // std::runtime_error with a German text when it cannot be taken for another reason.
  virtual bool try_lock() = 0;
  virtual void unlock() = 0;
};

}  // namespace zarnu
