#include "demo/message_box.hpp"

namespace zarnu {

namespace {

// tk_messageBox's own dialog and its button.
constexpr const char* kMessageBox = ".__tk__messagebox";
constexpr const char* kOkButton = ".__tk__messagebox.ok";

}  // namespace

void press_message_box_ok(tk::Interp& interp) {
  if (interp.call({"winfo", "exists", kMessageBox}) == "1") interp.call({kOkButton, "invoke"});
}

}  // namespace zarnu
