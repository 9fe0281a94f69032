#include <windows.h>

#include <cwchar>

#include "demo/message_box.hpp"

namespace zarnu {

namespace {

// The system's message box is a dialog of this class, owned by the thread that shows it: Tk's
// GUI thread, which runs Tcl's timers while the box is open.
constexpr const wchar_t* kDialogClass = L"#32770";

BOOL CALLBACK press_ok_in_dialog(HWND window, LPARAM /*unused*/) {
  wchar_t name[16];
  if (IsWindowVisible(window) && GetClassNameW(window, name, 16) > 0 &&
      std::wcscmp(name, kDialogClass) == 0) {
    PostMessageW(window, WM_COMMAND, IDOK, 0);
  }
  return TRUE;
}

}  // namespace

void press_message_box_ok(tk::Interp& /*interp*/) {
  EnumThreadWindows(GetCurrentThreadId(), press_ok_in_dialog, 0);
}

}  // namespace zarnu
