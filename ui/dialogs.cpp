#include "ui/dialogs.hpp"

#include "ui/tk.hpp"

namespace zarnu {

void TkDialogs::show_error(const std::string& title, const std::string& text) {
  interp_.call(
      {"tk_messageBox", "-icon", "error", "-type", "ok", "-title", title, "-message", text});
}

void TkDialogs::show_info(const std::string& title, const std::string& text) {
  interp_.call(
      {"tk_messageBox", "-icon", "info", "-type", "ok", "-title", title, "-message", text});
}

}  // namespace zarnu
