#include <string>

#include "app/app.hpp"
#include "text/log_line.hpp"
#include "ui/content_view.hpp"
#include "ui/log_menu.hpp"
#include "ui/window_paths.hpp"

namespace zarnu {

using window_paths::child_path;

namespace {

// The hidden peer of the log through which lines are appended.
std::string writer_of(const std::string& log_frame) { return child_path(log_frame, "writer"); }

}  // namespace

void KV510FlasherGUI::setup_status_frame(const std::string& parent) {
  const std::string frame = child_path(parent, "status");
  root.call({"labelframe", frame, "-text", " ⚡ Status ", "-font", "Helvetica 12 bold", "-bg",
             bg_color, "-fg", "#333", "-padx", "15", "-pady", "15"});
  root.call({"pack", frame, "-fill", "x", "-pady", "0 10"});

  status_label = child_path(frame, "label");
  root.call({"label", status_label, "-textvariable", status_text, "-font", "Helvetica 12", "-fg",
             "#333", "-bg", bg_color});
  root.call({"pack", status_label, "-anchor", "w"});

  progress_bar = child_path(frame, "progress");
  root.call({"ttk::progressbar", progress_bar, "-variable", progress, "-maximum", "100", "-length",
             "600", "-mode", "determinate"});
  root.call({"pack", progress_bar, "-fill", "x", "-pady", "10 0"});

  log_frame = child_path(frame, "log");
  root.call({"frame", log_frame, "-bg", bg_color});
  root.call({"pack", log_frame, "-fill", "x", "-pady", "10 0"});

  log_text = child_path(log_frame, "text");
  const std::string scrollbar = child_path(log_frame, "scrollbar");
  root.call({"text", log_text, "-height", "6", "-font", "Courier 9", "-bg", "white", "-fg", "#333",
             "-yscrollcommand", root.call({"list", scrollbar, "set"})});
  root.call({"scrollbar", scrollbar, "-orient", "vertical", "-command",
             root.call({"list", log_text, "yview"})});
  // The scrollbar goes in first so that it keeps its width however wide the text asks to be.
  root.call({"pack", scrollbar, "-side", "right", "-fill", "y"});
  root.call({"pack", log_text, "-side", "left", "-fill", "both", "-expand", "1"});

  // The log stays read-only; lines go in through a peer that is never shown. Switching the
  // log's own -state for every line would lay out the whole text again each time.
  root.call({log_text, "configure", "-state", "disabled"});
  root.call({log_text, "peer", "create", writer_of(log_frame), "-state", "normal"});
  root.call({writer_of(log_frame), "insert", "end", "Firmware: " + version_name + "\n"});
  root.call({writer_of(log_frame), "insert", "end", "Bereit für Softwareupdate...\n"});
  // In the order of Tab, so that the menu key reaches the log without the mouse.
  root.call({log_text, "configure", "-takefocus", "1"});
  setup_log_menu(root, dialogs, log_text, version_name);
}

void KV510FlasherGUI::scroll_status_into_view() {
  show_in_view(root, canvas, window_paths::kContent, root.call({"winfo", "parent", status_label}));
}

void KV510FlasherGUI::log(std::string_view message) {
  log_lines({LogLine{std::string(message), std::nullopt}});
}

void KV510FlasherGUI::set_status(std::string_view message, std::optional<double> new_progress) {
  gui.run([&] {
    root.set_var(status_text, message);
    if (new_progress) root.set_var(progress, *new_progress);
    root.call({"update"});
  });
}

void KV510FlasherGUI::log_lines(const std::vector<LogLine>& lines) {
  if (lines.empty()) return;
  gui.run([&] {
    // Lines go in together up to each progress value, so that the bar and the log keep step; the
    // status line, the same for every drawing, is set once.
    std::string pending;
    bool status_shown = false;
    for (const LogLine& line : lines) {
      pending += log_entry(line.text);
      if (line.progress) {
        root.call({writer_of(log_frame), "insert", "end", pending});
        pending.clear();
        if (!status_shown) root.set_var(status_text, "Flashe Firmware...");
        status_shown = true;
        root.set_var(progress, *line.progress);
      }
    }
    if (!pending.empty()) root.call({writer_of(log_frame), "insert", "end", pending});
    root.call({log_text, "see", "end"});
    root.call({"update"});
  });
}

void KV510FlasherGUI::show_error(std::string_view message) {
  gui.run([&] {
    set_status("❌ Fehler", 0.0);
    log("\n❌ FEHLER: " + std::string(message));
    dialogs.show_error("Fehler", std::string(message));
    set_button_normal();
  });
}

void KV510FlasherGUI::show_info(std::string_view title, std::string_view message) {
  gui.run([&] { dialogs.show_info(std::string(title), std::string(message)); });
}

}  // namespace zarnu
