// Answers the next tk_getSaveFile on X11, Tk's own dialog, as a user would: reads what it
// proposes, types the file's path, presses the save button and confirms replacing a file that is
// already there. Scheduled before the dialog opens, since opening it runs an event loop of its own.
// With ready, the dialog stays open until ready() holds or the time is up.
#pragma once

#include <chrono>
#include <functional>
#include <string>

#include "ui/tk.hpp"

namespace zarnu::test_support {

class SaveDialogAnswer {
 public:
  SaveDialogAnswer(
      tk::Interp& tk, std::string file, std::function<bool()> ready = [] { return true; },
      std::chrono::milliseconds limit = std::chrono::seconds(20))
      : tk_(tk),
        file_(std::move(file)),
        ready_(std::move(ready)),
        end_(std::chrono::steady_clock::now() + limit) {
    tk_.create_command("test_answer_save_dialog", [this](const tk::CommandWords&) { answer(); });
    tk_.create_command("test_confirm_replacing", [this](const tk::CommandWords&) { confirm(); });
    tk_.call({"after", "20", "test_answer_save_dialog"});
  }
  SaveDialogAnswer(const SaveDialogAnswer&) = delete;
  SaveDialogAnswer& operator=(const SaveDialogAnswer&) = delete;
  ~SaveDialogAnswer() {
    tk_.call({"after", "cancel", "test_answer_save_dialog"});
    tk_.call({"after", "cancel", "test_confirm_replacing"});
  }

  // What the dialog showed when it opened.
  struct Proposal {
    std::string title, folder, name;
  };
  Proposal proposal() const { return proposal_; }

  bool answered = false;
  // Whether ready() held when the dialog was answered.
  bool was_ready = false;

 private:
  static constexpr const char* kDialog = ".__tk_filedialog";
  static constexpr const char* kEntry = ".__tk_filedialog.contents.f2.ent";
  static constexpr const char* kSave = ".__tk_filedialog.contents.f2.ok";
  static constexpr const char* kReplaceBox = ".__tk_filedialog.__tk__messagebox";

  bool shown(const char* window) {
    return tk_.call({"winfo", "exists", window}) == "1" &&
           tk_.call({"winfo", "viewable", window}) == "1";
  }

  void answer() {
    const bool open = shown(kDialog);
    was_ready = open && ready_();
    if (!was_ready && std::chrono::steady_clock::now() < end_) {
      tk_.call({"after", "20", "test_answer_save_dialog"});
      return;
    }
    if (!open) return;
    proposal_ = {tk_.call({"wm", "title", kDialog}),
                 tk_.get_var("::tk::dialog::file::__tk_filedialog(selectPath)"),
                 tk_.call({kEntry, "get"})};
    tk_.call({kEntry, "delete", "0", "end"});
    tk_.call({kEntry, "insert", "0", file_});
    answered = true;
    tk_.call({"after", "20", "test_confirm_replacing"});
    tk_.call({kSave, "invoke"});
  }

  void confirm() {
    if (shown(kReplaceBox)) {
      tk_.call({std::string(kReplaceBox) + ".yes", "invoke"});
    } else if (tk_.call({"winfo", "exists", kDialog}) == "1") {
      tk_.call({"after", "20", "test_confirm_replacing"});
    }
  }

  tk::Interp& tk_;
  std::string file_;
  Proposal proposal_;
  std::function<bool()> ready_;
  std::chrono::steady_clock::time_point end_;
};

}  // namespace zarnu::test_support
