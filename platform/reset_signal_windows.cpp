#include <windows.h>

#include <stdexcept>

#include "platform/system_platform.hpp"
#include "platform/unique_handle.hpp"
#include "platform/win32_text.hpp"

namespace {

[[noreturn]] void throw_port_failure(const std::string& device, const char* what) {
  const DWORD error = ::GetLastError();
  std::string text = device + " " + what + ": " + win32_error_text(error);
  // Windows gives every user the ports; a denied open means another program holds the port.
  if (error == ERROR_ACCESS_DENIED)
    text += "\nDer Port wird wohl von einem anderen Programm benutzt.";
  throw std::runtime_error(text);
}

}  // namespace

// The watch restarts into its loader when DTR falls while its port stands at 1200 baud. DTR is
// raised with the new rate and dropped on its own afterwards, so the fall comes at 1200 baud
// whatever order the driver sends the two requests in.
void SystemResetSignal::touch(const std::string& device, int baud,
                              std::chrono::milliseconds read_timeout) {
  const std::wstring path = L"\\\\.\\" + to_utf16(device);
  UniqueHandle port(::CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                  OPEN_EXISTING, 0, nullptr));
  if (!port.valid()) throw_port_failure(device, "lässt sich nicht öffnen");

  DCB settings{};
  settings.DCBlength = sizeof(settings);
  if (!::GetCommState(port.get(), &settings))
    throw_port_failure(device, "lässt sich nicht einstellen");
  settings.BaudRate = static_cast<DWORD>(baud);
  settings.fDtrControl = DTR_CONTROL_ENABLE;
  if (!::SetCommState(port.get(), &settings))
    throw_port_failure(device, "lässt sich nicht einstellen");

  COMMTIMEOUTS timeouts{};
  timeouts.ReadTotalTimeoutConstant = static_cast<DWORD>(read_timeout.count());
  if (!::SetCommTimeouts(port.get(), &timeouts)) {
    throw_port_failure(device, "lässt sich nicht einstellen");
  }

  settings.fDtrControl = DTR_CONTROL_DISABLE;
  if (!::SetCommState(port.get(), &settings))
    throw_port_failure(device, "lässt sich nicht einstellen");
  if (!::CloseHandle(port.release())) {
    throw_port_failure(device, "lässt sich nicht schließen");
  }
}
