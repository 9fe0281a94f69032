#include "ui/status_panel.hpp"

#include "ui/log_menu.hpp"
#include "ui/tk.hpp"
#include "ui/window_paths.hpp"

namespace zarnu {

using window_paths::child_path;

StatusPanel::StatusPanel(tk::Interp& root, Dialogs& dialogs, const std::string& parent,
                         const std::string& background, const std::string& version_name)
    : root_(root),
      frame_(child_path(parent, "status")),
      label_(child_path(frame_, "label")),
      progress_bar_(child_path(frame_, "progress")),
      log_frame_(child_path(frame_, "log")),
      log_text_(child_path(log_frame_, "text")),
      writer_(child_path(log_frame_, "writer")) {
  root_.call({"labelframe", frame_, "-text", " ⚡ Status ", "-font", "Helvetica 12 bold", "-bg",
              background, "-fg", "#333", "-padx", "15", "-pady", "15"});
  root_.call({"pack", frame_, "-fill", "x", "-pady", "0 10"});

  root_.call({"label", label_, "-textvariable", kStatusVariable, "-font", "Helvetica 12", "-fg",
              "#333", "-bg", background});
  root_.call({"pack", label_, "-anchor", "w"});

  root_.call({"ttk::progressbar", progress_bar_, "-variable", kProgressVariable, "-maximum", "100",
              "-length", "600", "-mode", "determinate"});
  root_.call({"pack", progress_bar_, "-fill", "x", "-pady", "10 0"});

  root_.call({"frame", log_frame_, "-bg", background});
  root_.call({"pack", log_frame_, "-fill", "x", "-pady", "10 0"});

  const std::string scrollbar = child_path(log_frame_, "scrollbar");
  root_.call({"text", log_text_, "-height", "6", "-font", "Courier 9", "-bg", "white", "-fg",
              "#333", "-yscrollcommand", root_.call({"list", scrollbar, "set"})});
  root_.call({"scrollbar", scrollbar, "-orient", "vertical", "-command",
              root_.call({"list", log_text_, "yview"})});
  // The scrollbar goes in first so that it keeps its width however wide the text asks to be.
  root_.call({"pack", scrollbar, "-side", "right", "-fill", "y"});
  root_.call({"pack", log_text_, "-side", "left", "-fill", "both", "-expand", "1"});

  // The log stays read-only; lines go in through a peer that is never shown. Switching the
  // log's own -state for every line would lay out the whole text again each time.
  root_.call({log_text_, "configure", "-state", "disabled"});
  root_.call({log_text_, "peer", "create", writer_, "-state", "normal"});
  root_.call({writer_, "insert", "end", "Firmware: " + version_name + "\n"});
  root_.call({writer_, "insert", "end", "Bereit für Softwareupdate...\n"});
  // In the order of Tab, so that the menu key reaches the log without the mouse.
  root_.call({log_text_, "configure", "-takefocus", "1"});
  setup_log_menu(root_, dialogs, log_text_, version_name);
}

void StatusPanel::set_status(std::string_view message, std::optional<double> progress) {
  root_.set_var(kStatusVariable, message);
  if (progress) root_.set_var(kProgressVariable, *progress);
  root_.call({"update"});
}

void StatusPanel::add_lines(const std::vector<LogLine>& lines) {
  // Lines go in together up to each progress value, so that the bar and the log keep step; the
  // status line, the same for every drawing, is set once.
  std::string pending;
  bool status_shown = false;
  for (const LogLine& line : lines) {
    pending += log_entry(line.text);
    if (line.progress) {
      root_.call({writer_, "insert", "end", pending});
      pending.clear();
      if (!status_shown) root_.set_var(kStatusVariable, "Flashe Firmware...");
      status_shown = true;
      root_.set_var(kProgressVariable, *line.progress);
    }
  }
  if (!pending.empty()) root_.call({writer_, "insert", "end", pending});
  root_.call({log_text_, "see", "end"});
  root_.call({"update"});
}

}  // namespace zarnu
