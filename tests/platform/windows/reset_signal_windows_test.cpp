// The order of the port calls that make the reset signal, recorded behind the Win32 seam.
#include "platform/reset_signal_windows.hpp"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/win32_text.hpp"

namespace zarnu {

namespace {

using namespace std::chrono_literals;

// Not a real handle: create_file hands it out and on() compares it, so it must never reach a real
// Win32 call.
const HANDLE kPort = reinterpret_cast<HANDLE>(0x5a5a);

std::string dtr_text(DWORD control) {
  switch (control) {
    case DTR_CONTROL_ENABLE:
      return "on";
    case DTR_CONTROL_DISABLE:
      return "off";
    default:
      return "handshake";
  }
}

// Records each call as a line; the call named fail_at fails with error.
class RecordingCalls : public CommPortCalls {
 public:
  std::vector<std::string> calls;
  // Takes one of the names passed to fails(): open, get, set, set again, timeouts or close. Left
  // unset it matches none of them, and every call succeeds.
  std::string fail_at;
  DWORD error = ERROR_GEN_FAILURE;

  HANDLE create_file(const std::wstring& path, DWORD access, DWORD share,
                     DWORD disposition) override {
    // Any other access or disposition is recorded as "?", so a wrong flag shows up as a differing
    // line in the comparison with kTouch.
    const bool read_write = access == (GENERIC_READ | GENERIC_WRITE);
    record("open " + to_utf8(path) + (read_write ? " rw" : " ?") + " share " +
           std::to_string(share) + (disposition == OPEN_EXISTING ? " existing" : " ?"));
    // The call is recorded before it may fail, here and in the other overrides, so a failed call
    // still counts among the calls made.
    return fails("open") ? INVALID_HANDLE_VALUE : kPort;
  }
  BOOL get_comm_state(HANDLE port, DCB& settings) override {
    record("get" + on(port));
    // What the driver had before: another rate, DTR under handshake, 7 bits with even parity.
    settings.BaudRate = 9600;
    // Rate and DTR differ from what the touch must set, while 7 bits and even parity must come
    // back unchanged in both set calls. Settings built from scratch instead of read from the port
    // would show there.
    settings.fDtrControl = DTR_CONTROL_HANDSHAKE;
    settings.ByteSize = 7;
    settings.Parity = EVENPARITY;
    return !fails("get");
  }
  BOOL set_comm_state(HANDLE port, const DCB& settings) override {
    // The first call is "set" and later ones "set again", so that fail_at can choose between
    // raising and dropping DTR. The count never goes back to zero, so each touch needs a fresh
    // object.
    const std::string name = set_calls_++ == 0 ? "set" : "set again";
    record("set " + std::to_string(settings.BaudRate) + " dtr " + dtr_text(settings.fDtrControl) +
           " bits " + std::to_string(settings.ByteSize) + " parity " +
           std::to_string(settings.Parity) + on(port));
    return !fails(name);
  }
  BOOL set_comm_timeouts(HANDLE port, const COMMTIMEOUTS& t) override {
    record("timeouts read " + std::to_string(t.ReadIntervalTimeout) + "/" +
           std::to_string(t.ReadTotalTimeoutMultiplier) + "/" +
           std::to_string(t.ReadTotalTimeoutConstant) + " write " +
           std::to_string(t.WriteTotalTimeoutMultiplier) + "/" +
           std::to_string(t.WriteTotalTimeoutConstant) + on(port));
    return !fails("timeouts");
  }
  BOOL close_handle(HANDLE port) override {
    record("close" + on(port));
    return !fails("close");
  }

 private:
  void record(const std::string& call) { calls.push_back(call); }
  // Adds nothing for the expected handle, which keeps the lines of kTouch short; a wrong handle
  // makes the line differ.
  static std::string on(HANDLE port) { return port == kPort ? "" : " on a foreign handle"; }
  bool fails(const std::string& name) {
    if (name != fail_at) return false;
    ::SetLastError(error);
    return true;
  }
  int set_calls_ = 0;
};

// The calls of a touch without failure, in order. Parity 2 is EVENPARITY, as get_comm_state left
// it. Reads end after 1000 ms at the latest, and the zeros for writing mean no write timeout.
const std::vector<std::string> kTouch = {
    "open \\\\.\\COM5 rw share 0 existing", "get",
    "set 1200 dtr on bits 7 parity 2",      "timeouts read 0/0/1000 write 0/0",
    "set 1200 dtr off bits 7 parity 2",     "close",
};

TEST(WindowsResetSignal, OpensAt1200BaudWithDtrUpThenDropsDtrAndCloses) {
  RecordingCalls calls;
  touch_comm_port(calls, "COM5", 1200, 1s);
  EXPECT_EQ(calls.calls, kTouch);
}

TEST(WindowsResetSignal, AFailedCallIsToldInGermanAndTheOpenPortIsClosed) {
  const std::string busy_hint = "\nDer Port wird wohl von einem anderen Programm benutzt.";
  const struct {
    const char* fail_at;
    DWORD error;
    std::size_t calls_made;  // of kTouch, up to the failed one
    std::string text;
    std::string hint;
  } cases[] = {
      {"open", ERROR_FILE_NOT_FOUND, 1, "COM5 lässt sich nicht öffnen: ", ""},
      {"open", ERROR_ACCESS_DENIED, 1, "COM5 lässt sich nicht öffnen: ", busy_hint},
      {"get", ERROR_GEN_FAILURE, 2, "COM5 lässt sich nicht einstellen: ", ""},
      {"set", ERROR_INVALID_PARAMETER, 3, "COM5 lässt sich nicht einstellen: ", ""},
      {"timeouts", ERROR_GEN_FAILURE, 4, "COM5 lässt sich nicht einstellen: ", ""},
      {"set again", ERROR_GEN_FAILURE, 5, "COM5 lässt sich nicht einstellen: ", ""},
      {"close", ERROR_INVALID_HANDLE, 6, "COM5 lässt sich nicht schließen: ", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.fail_at) + " " + std::to_string(c.error));
    RecordingCalls calls;
    calls.fail_at = c.fail_at;
    calls.error = c.error;
    try {
      touch_comm_port(calls, "COM5", 1200, 1s);
      ADD_FAILURE() << "no exception";
    } catch (const std::runtime_error& error) {
      // The text must belong to the code of the call that failed, even where a close came after
      // it.
      EXPECT_EQ(error.what(), c.text + win32_error_text(c.error) + c.hint);
    }
    // A failing "set" has calls_made 3, so open, get and set are expected, then the added close. A
    // failed open leaves nothing to close, and a failed close is already the sixth line and must
    // not be tried again.
    std::vector<std::string> expected(kTouch.begin(), kTouch.begin() + c.calls_made);
    // Whatever failed after the open, the port is closed once.
    if (c.calls_made > 1 && c.calls_made < kTouch.size()) expected.push_back("close");
    EXPECT_EQ(calls.calls, expected);
  }
}

}  // namespace

}  // namespace zarnu
