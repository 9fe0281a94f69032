#include <tk.h>
#include <windows.h>

#include <string>

#include "ui/work_area.hpp"

namespace zarnu {

ScreenRect screen_work_area(tk::Interp& root) {
  RECT area{};
  if (!::SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0)) {
    return ScreenRect{0, 0, std::stoi(root.call({"winfo", "screenwidth", "."})),
                      std::stoi(root.call({"winfo", "screenheight", "."}))};
  }
  return ScreenRect{area.left, area.top, area.right - area.left, area.bottom - area.top};
}

FrameSize main_window_frame(tk::Interp& root) {
  // The window with the title bar and borders in whose client area Tk puts the main window.
  const auto frame =
      reinterpret_cast<HWND>(std::stoull(root.call({"wm", "frame", "."}), nullptr, 16));
  RECT outer{}, client{};
  if (frame == nullptr || !::GetWindowRect(frame, &outer) || !::GetClientRect(frame, &client)) {
    return {};
  }
  return FrameSize{(outer.right - outer.left) - client.right,
                   (outer.bottom - outer.top) - client.bottom};
}

}  // namespace zarnu
