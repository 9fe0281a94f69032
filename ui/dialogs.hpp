// Modal message boxes. Called on the GUI thread only; each returns once the user closed the box.
#pragma once

#include <string>

namespace zarnu {

namespace tk {
class Interp;
}

class Dialogs {
 public:
  virtual ~Dialogs() = default;
  virtual void show_error(const std::string& title, const std::string& text) = 0;
  virtual void show_info(const std::string& title, const std::string& text) = 0;
};

// The real boxes: tk_messageBox.
class TkDialogs : public Dialogs {
 public:
  explicit TkDialogs(tk::Interp& interp) : interp_(interp) {}
  void show_error(const std::string& title, const std::string& text) override;
  void show_info(const std::string& title, const std::string& text) override;

 private:
  tk::Interp& interp_;
};

}  // namespace zarnu
