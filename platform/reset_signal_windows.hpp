// The Win32 calls through which the reset signal reaches a port: the shipped program passes them
// straight to Windows, a test records their order. Failures are told as Win32 tells them: a false
// or invalid result, and the code in GetLastError.
#pragma once

#include <windows.h>

#include <chrono>
#include <string>

namespace zarnu {

class CommPortCalls {
 public:
  virtual ~CommPortCalls() = default;
  virtual HANDLE create_file(const std::wstring& path, DWORD access, DWORD share,
                             DWORD disposition) = 0;
  virtual BOOL get_comm_state(HANDLE port, DCB& settings) = 0;
  virtual BOOL set_comm_state(HANDLE port, const DCB& settings) = 0;
  virtual BOOL set_comm_timeouts(HANDLE port, const COMMTIMEOUTS& timeouts) = 0;
  virtual BOOL close_handle(HANDLE port) = 0;
};

// The calls of Windows itself.
CommPortCalls& system_comm_port_calls();

// Opens device at baud with DTR up and the read timeout, drops DTR and closes it, all through
// calls. Throws std::runtime_error with a German text when a call fails; an open port is closed
// in every case.
void touch_comm_port(CommPortCalls& calls, const std::string& device, int baud,
                     std::chrono::milliseconds read_timeout);

}  // namespace zarnu
