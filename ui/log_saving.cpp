#include <ctime>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/user_documents.hpp"
#include "ui/dialogs.hpp"
#include "ui/log_menu.hpp"
#include "ui/saved_log.hpp"
#include "ui/tk.hpp"

namespace zarnu {

namespace {

// The chosen file, or empty when the user cancelled.
std::string ask_for_file(tk::Interp& root, const std::tm& now) {
  const std::string file_types = root.call({"list", root.call({"list", "Textdateien", ".txt"}),
                                            root.call({"list", "Alle Dateien", "*"})});
  std::vector<std::string> words{"tk_getSaveFile", "-parent", ".", "-title", "Protokoll speichern"};
  words.insert(words.end(),
               {"-initialfile", saved_log_file_name(now), "-defaultextension", ".txt"});
  words.insert(words.end(), {"-filetypes", file_types});
  if (const std::optional<std::string> folder = documents_folder()) {
    words.insert(words.end(), {"-initialdir", *folder});
  }
  return root.call(words);
}

}  // namespace

void save_log(tk::Interp& root, Dialogs& dialogs, const std::string& log_text,
              const std::string& firmware) {
  const std::tm now = local_time(std::time(nullptr));
  const std::string file = ask_for_file(root, now);
  if (file.empty()) return;
  // Taken now: lines that came while the dialog was open are part of it.
  const std::string log = root.call({log_text, "get", "1.0", "end-1c"});
  const SavedLogOrigin origin{PROGRAM_VERSION, firmware, system_name(), now};
  try {
    save_user_file(file, saved_log_text(origin, log, text_line_end()));
  } catch (const std::exception& e) {
    dialogs.show_error("Fehler",
                       std::string("Das Protokoll konnte nicht gespeichert werden:\n") + e.what());
  }
}

}  // namespace zarnu
