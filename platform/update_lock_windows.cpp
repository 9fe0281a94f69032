#include <windows.h>

#include <stdexcept>

#include "platform/port_claim_windows.hpp"
#include "platform/system_platform.hpp"
#include "platform/unique_handle.hpp"
#include "platform/win32_text.hpp"

namespace zarnu {

struct SystemUpdateLock::Held {
  UniqueHandle mutex;
  UniqueHandle port;
};

SystemUpdateLock::SystemUpdateLock(std::function<UpdateLockPlace()> place,
                                   std::function<void()> before_lock)
    : place_(std::move(place)), before_lock_(std::move(before_lock)) {}

SystemUpdateLock::~SystemUpdateLock() { unlock(); }

// A named mutex: every instance in the user's session finds it by its name, whatever its
// environment, and no file of it can be deleted or needs a writable place. Owned by the thread
// that takes it; the system releases it when that thread or the program ends.
bool SystemUpdateLock::try_lock() {
  const std::wstring name = place_();
  UniqueHandle mutex(::CreateMutexW(nullptr, FALSE, name.c_str()));
  if (!mutex.valid()) {
    throw std::runtime_error("Die Update-Sperre lässt sich nicht anlegen: " +
                             win32_error_text(::GetLastError()));
  }
  before_lock_();
  const DWORD waited = ::WaitForSingleObject(mutex.get(), 0);
  if (waited == WAIT_TIMEOUT) return false;
  if (waited != WAIT_OBJECT_0 && waited != WAIT_ABANDONED) {
    throw std::runtime_error("Die Update-Sperre lässt sich nicht nehmen: " +
                             win32_error_text(::GetLastError()));
  }
  held_ = std::make_unique<Held>(Held{std::move(mutex), UniqueHandle()});
  return true;
}

// The port's claim (port_claim_windows.hpp), and the port itself: while another program's tool
// has it open, the driver denies the open. It cannot be held for our own tool, which must open it
// itself, so it is closed again at once.
bool SystemUpdateLock::try_claim_port(const std::string& device) {
  if (!held_) throw std::logic_error("port claimed without the update lock");
  UniqueHandle claim = create_port_claim(device);
  if (!claim.valid()) return false;
  const UniqueHandle port(::CreateFileW((L"\\\\.\\" + to_utf16(device)).c_str(),
                                        GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0,
                                        nullptr));
  // Any other failure is the tool's to report, as it is when the port goes before the tool opens
  // it.
  if (!port.valid() && ::GetLastError() == ERROR_ACCESS_DENIED) return false;
  held_->port = std::move(claim);
  return true;
}

void SystemUpdateLock::release_port() {
  if (held_) held_->port.reset();
}

// The mutex is owned by our thread and of no use to the tool; the claim goes with it.
std::vector<InheritedFile> SystemUpdateLock::held_for_tool() const {
  if (!held_ || !held_->port.valid()) return {};
  return {InheritedFile{::HandleToLong(held_->port.get()), -1}};
}

void SystemUpdateLock::unlock() {
  if (held_) ::ReleaseMutex(held_->mutex.get());
  held_.reset();
}

// In the session's own namespace: another user's session has its own.
UpdateLockPlace update_lock_place() { return L"Local\\zarnu-updater-update"; }

}  // namespace zarnu
