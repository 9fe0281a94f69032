#include "platform/reset_signal_windows.hpp"

#include <stdexcept>
#include <utility>

#include "platform/port_claim_windows.hpp"
#include "platform/system_platform.hpp"
#include "platform/win32_text.hpp"

namespace zarnu {

namespace {

class WindowsCommPortCalls : public CommPortCalls {
 public:
  HANDLE create_file(const std::wstring& path, DWORD access, DWORD share,
                     DWORD disposition) override {
    return ::CreateFileW(path.c_str(), access, share, nullptr, disposition, 0, nullptr);
  }
  BOOL get_comm_state(HANDLE port, DCB& settings) override {
    return ::GetCommState(port, &settings);
  }
  BOOL set_comm_state(HANDLE port, const DCB& settings) override {
    DCB copy = settings;
    return ::SetCommState(port, &copy);
  }
  BOOL set_comm_timeouts(HANDLE port, const COMMTIMEOUTS& timeouts) override {
    COMMTIMEOUTS copy = timeouts;
    return ::SetCommTimeouts(port, &copy);
  }
  BOOL close_handle(HANDLE port) override { return ::CloseHandle(port); }
};

// The open port, closed through the same calls when a later step fails.
class OpenPort {
 public:
  OpenPort(CommPortCalls& calls, HANDLE handle) : calls_(calls), handle_(handle) {}
  OpenPort(const OpenPort&) = delete;
  OpenPort& operator=(const OpenPort&) = delete;
  ~OpenPort() {
    if (handle_ != INVALID_HANDLE_VALUE) calls_.close_handle(handle_);
  }
  HANDLE get() const { return handle_; }
  HANDLE release() { return std::exchange(handle_, INVALID_HANDLE_VALUE); }

 private:
  CommPortCalls& calls_;
  HANDLE handle_;
};

[[noreturn]] void throw_port_failure(const std::string& device, const char* what) {
  const DWORD error = ::GetLastError();
  std::string text = device + " " + what + ": " + win32_error_text(error);
  // Windows gives every user the ports; a denied open means another program holds the port.
  // The flash tool of another update holds the port in just this way; a touch must not go on.
  if (error == ERROR_ACCESS_DENIED) {
    throw PortClaimedError(text + "\nDer Port wird wohl von einem anderen Programm benutzt.");
  }
  throw std::runtime_error(text);
}

}  // namespace

CommPortCalls& system_comm_port_calls() {
  static WindowsCommPortCalls calls;
  return calls;
}

// The watch restarts into its loader when DTR falls while its port stands at 1200 baud. DTR is
// raised with the new rate and dropped on its own afterwards, so the fall comes at 1200 baud
// whatever order the driver sends the two requests in.
void touch_comm_port(CommPortCalls& calls, const std::string& device, int baud,
                     std::chrono::milliseconds read_timeout) {
  const HANDLE handle = calls.create_file(L"\\\\.\\" + to_utf16(device),
                                          GENERIC_READ | GENERIC_WRITE, 0, OPEN_EXISTING);
  if (handle == nullptr || handle == INVALID_HANDLE_VALUE) {
    throw_port_failure(device, "lässt sich nicht öffnen");
  }
  OpenPort port(calls, handle);

  DCB settings{};
  settings.DCBlength = sizeof(settings);
  if (!calls.get_comm_state(port.get(), settings)) {
    throw_port_failure(device, "lässt sich nicht einstellen");
  }
  settings.BaudRate = static_cast<DWORD>(baud);
  settings.fDtrControl = DTR_CONTROL_ENABLE;
  if (!calls.set_comm_state(port.get(), settings)) {
    throw_port_failure(device, "lässt sich nicht einstellen");
  }

  COMMTIMEOUTS timeouts{};
  timeouts.ReadTotalTimeoutConstant = static_cast<DWORD>(read_timeout.count());
  if (!calls.set_comm_timeouts(port.get(), timeouts)) {
    throw_port_failure(device, "lässt sich nicht einstellen");
  }

  settings.fDtrControl = DTR_CONTROL_DISABLE;
  if (!calls.set_comm_state(port.get(), settings)) {
    throw_port_failure(device, "lässt sich nicht einstellen");
  }
  if (!calls.close_handle(port.release())) throw_port_failure(device, "lässt sich nicht schließen");
}

void SystemResetSignal::touch(const std::string& device, int baud,
                              std::chrono::milliseconds read_timeout) {
  // A port another update has claimed is its tool's: a touch would break into the flash.
  if (port_claimed(device))
    throw PortClaimedError(device + " wird von einem anderen Update benutzt");
  touch_comm_port(system_comm_port_calls(), device, baud, read_timeout);
}

}  // namespace zarnu
