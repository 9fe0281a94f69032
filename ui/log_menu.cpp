#include "ui/log_menu.hpp"

#include <string>

#include "ui/dialogs.hpp"
#include "ui/tk.hpp"

namespace zarnu {

namespace {

constexpr const char* kMenuCommand = "updater_log_menu";
constexpr const char* kCopyCommand = "updater_log_copy";
constexpr const char* kSaveCommand = "updater_log_save";
constexpr const char* kCopySelectionCommand = "updater_log_copy_selection";

// Opens the menu where the pointer is, or for a key at the log's upper left corner.
void post_menu(tk::Interp& root, const std::string& log_text, const tk::CommandWords& words) {
  root.call({"focus", log_text});
  std::string x, y;
  if (words.size() == 3) {
    x = words[1];
    y = words[2];
  } else {
    x = std::to_string(std::stoi(root.call({"winfo", "rootx", log_text})) + 10);
    y = std::to_string(std::stoi(root.call({"winfo", "rooty", log_text})) + 10);
  }
  root.call({"tk_popup", log_menu_of(log_text), x, y});
}

// Tk 8.6 on X11 hands out UTF8_STRING in its internal form, in which a character beyond the BMP
// (🔧) is two surrogates of three bytes each, which other programs do not read: that type gets
// the text's real UTF-8. Other types and systems take the text as Tk converts it.
void put_on_clipboard(tk::Interp& root, const std::string& window, const std::string& text) {
  root.call({"clipboard", "clear", "-displayof", window});
  root.call({"clipboard", "append", "-displayof", window, "--", text});
  if (root.call({"tk", "windowingsystem"}) == "x11") {
    root.call_with_utf8_bytes({"clipboard", "append", "-displayof", window, "-type", "UTF8_STRING",
                               "-format", "UTF8_STRING", "--"},
                              text);
  }
}

}  // namespace

std::string log_menu_of(const std::string& log_text) { return log_text + ".menu"; }

void setup_log_menu(tk::Interp& root, Dialogs& dialogs, const std::string& log_text,
                    const std::string& firmware) {
  const std::string menu = log_menu_of(log_text);
  root.call({"menu", menu, "-tearoff", "0"});
  root.create_command(kCopyCommand,
                      [&root, log_text](const tk::CommandWords&) { copy_log(root, log_text); });
  root.create_command(kSaveCommand, [&root, &dialogs, log_text, firmware](const tk::CommandWords&) {
    save_log(root, dialogs, log_text, firmware);
  });
  root.create_command(kCopySelectionCommand, [&root, log_text](const tk::CommandWords&) {
    if (root.call({log_text, "tag", "ranges", "sel"}).empty()) return;
    put_on_clipboard(root, log_text, root.call({log_text, "get", "sel.first", "sel.last"}));
  });
  root.create_command(kMenuCommand, [&root, log_text](const tk::CommandWords& words) {
    post_menu(root, log_text, words);
  });
  root.call({menu, "add", "command", "-label", "Alles kopieren", "-command", kCopyCommand});
  root.call({menu, "add", "command", "-label", "Protokoll speichern…", "-command", kSaveCommand});

  const std::string post = kMenuCommand;
  root.call({"bind", log_text, "<Button-3>", post + " %X %Y"});
  root.call({"bind", log_text, "<Shift-Key-F10>", post});
  // Tk names the menu key after the system's own keysym.
  const bool windows = root.call({"tk", "windowingsystem"}) == "win32";
  root.call({"bind", log_text, windows ? "<Key-App>" : "<Key-Menu>", post});

  // Ctrl+C and the system's other copy keys, through the same clipboard as the menu.
  root.call({"bind", log_text, "<<Copy>>", std::string(kCopySelectionCommand) + "; break"});
  // On X11 Ctrl+A is Tk's "start of line", which would drop the selection again.
  root.call({"bind", log_text, "<Control-Key-a>", "%W tag add sel 1.0 end-1c; break"});
  root.call({"bind", log_text, "<Control-Lock-Key-A>", "%W tag add sel 1.0 end-1c; break"});
}

void copy_log(tk::Interp& root, const std::string& log_text) {
  put_on_clipboard(root, log_text, root.call({log_text, "get", "1.0", "end-1c"}));
}

}  // namespace zarnu
