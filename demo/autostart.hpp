// The demo's --autostart: presses the start button once the window shows, prints the result box
// and answers it by itself after 2 seconds, and ends the program: status 0 after a success, 1
// after a failure.
#pragma once

#include <optional>

#include "app/app.hpp"
#include "ui/dialogs.hpp"

namespace zarnu {

// The real message boxes, each closed by itself after a while; remembers how the update ended.
class SelfAnsweringDialogs : public Dialogs {
 public:
  explicit SelfAnsweringDialogs(tk::Interp& interp) : interp_(interp), real_(interp) {}
  void show_error(const std::string& title, const std::string& text) override;
  void show_info(const std::string& title, const std::string& text) override;

  // True after the success box, false after an error box, none before any box.
  std::optional<bool> succeeded;

 private:
  void answer_later();

  tk::Interp& interp_;
  TkDialogs real_;
};

// Arms the press of the start button and the end of the program after the result.
void arm_autostart(KV510FlasherGUI& app, SelfAnsweringDialogs& dialogs);

}  // namespace zarnu
