// The start button and the warning beneath it, in a frame of their own.
#pragma once

#include <functional>
#include <string>

namespace zarnu {

namespace tk {
class Interp;
}

class StartButton {
 public:
  // Builds the frame "buttons" below parent, with the button pressable; a press runs on_press.
  // background is the window's, colour the button's own.
  StartButton(tk::Interp& root, const std::string& parent, const std::string& background,
              const std::string& colour, const std::string& version_name,
              std::function<void()> on_press);
  StartButton(const StartButton&) = delete;
  StartButton& operator=(const StartButton&) = delete;

  // Pressable, naming the firmware it would write. On the GUI thread.
  void set_normal();
  // Disabled while an update runs. On the GUI thread.
  void set_running();

  const std::string& path() const { return path_; }

 private:
  tk::Interp& root_;
  std::string version_name_;
  std::string path_;
};

}  // namespace zarnu
