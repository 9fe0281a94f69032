// The log in the user's hands: focus by click, Ctrl+A and Ctrl+C, and its menu's copy and save,
// seen as another program on the display and as the saved file's bytes.
#include "ui/log_menu.hpp"

#include <gtest/gtest.h>
#include <unistd.h>
// After gtest: Xlib, which tk.h brings, defines None as a macro.
#include <tk.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <regex>
#include <string>

#include "app_window.hpp"
#include "platform/user_documents.hpp"
#include "support/file_size_limit.hpp"
#include "support/files.hpp"
#include "support/scoped_environment.hpp"
#include "support/temp_dir.hpp"
#include "support/tk_save_dialog.hpp"
#include "support/x11_clipboard.hpp"

namespace zarnu {

namespace {

namespace fs = std::filesystem;
using test_support::read_file;
using test_support::write_file;

using test_support::ScopedEnvironment;

// Each test starts from the window the base class opens, with two more messages in its log. The
// first mixes emoji, umlauts, brackets, a dollar sign, an unmatched brace and a final backslash,
// so a message evaluated as Tcl or encoded wrongly on its way shows up as different text.
class LogMenu : public test_support::AppWindow {
 protected:
  // The base class goes first, as the menu is looked up through app. The update at the end lets Tk
  // work off its pending events before a test begins.
  void SetUp() override {
    AppWindow::SetUp();
    menu = log_menu_of(app->log_text());
    app->log("🔧 ⚡ ✅ Grüße: [exec rm -rf ~] $env(HOME) {unbalanced \\");
    app->log("Write 100% (256/256 pages)");
    tk.call({"update"});
  }

  std::optional<std::string> clipboard() {
    // Tk's claim on the clipboard must reach the server before the question does.
    XSync(Tk_Display(Tk_MainWindow(tk.raw())), False);
    // The clipboard's owner is this very process, so the reader gets a callback that lets Tk
    // handle one pending event without waiting. If no events ran while it reads, its request would
    // go unanswered.
    test_support::X11ClipboardReader reader;
    return reader.read([] { Tcl_DoOneEvent(TCL_DONT_WAIT | TCL_ALL_EVENTS); });
  }

  void give_focus(const std::string& widget) {
    // With -force the widget gets the focus even when another application holds it.
    tk.call({"focus", "-force", widget});
    tk.call({"update"});
  }

  bool menu_shown() {
    // A window is mapped by way of the X server, so the answer may come late; events are pumped
    // until it does, for at most two seconds.
    return test_support::pump_until(
        [&] {
          return tk.call({"winfo", "ismapped", menu}) == "1";
        },
        std::chrono::seconds(2));
  }

  void close_menu() {
    // Posting can leave the menu with a grab. Unless that is released too, the next case's events
    // could still be held back from the log.
    tk.call({menu, "unpost"});
    tk.call({"grab", "release", menu});
    tk.call({"update"});
  }

  // What the window shows besides the log's selection, to see that a failed save changed nothing.
  std::string window_state() {
    // Joined into one string, so that a single comparison covers the log, the status, the progress
    // and the button's state and text.
    return log_content() + "|" + tk.get_var(app->status_text) + "|" + tk.get_var(app->progress) +
           "|" + cget(app->start_btn(), "-state") + "|" + cget(app->start_btn(), "-text");
  }

  // Saves through the menu, answering Tk's dialog with file.
  test_support::SaveDialogAnswer::Proposal save_to(const fs::path& file) {
    // Invoking the entry runs its command before the call returns, so the answer has to be in
    // place first.
    test_support::SaveDialogAnswer answer(tk, file.string());
    tk.call({menu, "invoke", "1"});
    EXPECT_TRUE(answer.answered) << "no save dialog";
    return answer.proposal();
  }

  // The menu's widget path. The tests address its entries by index: 0 copies, 1 saves.
  std::string menu;
  test_support::TempDir home{"log-menu-home"};
};

TEST_F(LogMenu, TheRightButtonTheMenuKeyAndShiftF10OpenTheMenuWithItsTwoEntries) {
  EXPECT_EQ(tk.call({menu, "entrycget", "0", "-label"}), "Alles kopieren");
  EXPECT_EQ(tk.call({menu, "entrycget", "1", "-label"}), "Protokoll speichern…");
  EXPECT_EQ(tk.call({menu, "index", "end"}), "1");
  const struct {
    const char* event;
    bool is_key;
  } cases[] = {{"<Button-3>", false}, {"<Key-Menu>", true}, {"<Shift-Key-F10>", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.event);
    // Tk sends generated key events to the window with the focus, so the log needs it beforehand.
    // For the mouse the focus starts on the button, which shows that the right click itself moves
    // it to the log.
    give_focus(c.is_key ? app->log_text() : app->start_btn());
    if (c.is_key) {
      tk.call({"event", "generate", app->log_text(), c.event});
    } else {
      tk.call({"event", "generate", app->log_text(), c.event, "-x", "20", "-y", "10"});
    }
    EXPECT_TRUE(menu_shown());
    // With -lastfor Tk names the window of this toplevel that last had the focus, whatever focus
    // the open menu has taken.
    EXPECT_EQ(tk.call({"focus", "-lastfor", app->log_text()}), app->log_text());
    close_menu();
  }
}

TEST_F(LogMenu, AClickGivesTheFocusCtrlASelectsAllAndCtrlCCopiesWhileTheLogStaysReadOnly) {
  const std::string before = log_content();
  give_focus(app->start_btn());
  tk.call({"event", "generate", app->log_text(), "<Button-1>", "-x", "5", "-y", "5"});
  tk.call({"event", "generate", app->log_text(), "<ButtonRelease-1>", "-x", "5", "-y", "5"});
  tk.call({"update"});
  // Asked of the window rather than of the display, whose focus a test beside this one on the
  // same display may hold at that moment.
  ASSERT_EQ(tk.call({"focus", "-lastfor", app->log_text()}), app->log_text())
      << "the click left the focus elsewhere";

  tk.call({"event", "generate", app->log_text(), "<Control-Key-a>"});
  // The selection has to include the line break after the last message, as log_content() does.
  EXPECT_EQ(tk.call({app->log_text(), "get", "sel.first", "sel.last"}), before);
  tk.call({"event", "generate", app->log_text(), "<Control-Key-c>"});
  // An empty optional equals no string, so an unanswered request fails here as well.
  EXPECT_EQ(clipboard(), before);

  // A selection of one line, as the mouse makes it.
  tk.call({app->log_text(), "tag", "remove", "sel", "1.0", "end"});
  tk.call({app->log_text(), "tag", "add", "sel", "3.0", "3.0 lineend"});
  tk.call({"event", "generate", app->log_text(), "<Control-Key-c>"});
  EXPECT_EQ(clipboard(), "🔧 ⚡ ✅ Grüße: [exec rm -rf ~] $env(HOME) {unbalanced \\");

  for (const char* key : {"<Key-x>", "<Key-BackSpace>", "<Key-Delete>", "<Key-Return>"}) {
    tk.call({"event", "generate", app->log_text(), key});
  }
  tk.call({"event", "generate", app->log_text(), "<<Paste>>"});
  EXPECT_EQ(log_content(), before);
}

TEST_F(LogMenu, AllesKopierenPutsTheWholeLogOnTheClipboardAsShown) {
  // Short, and long enough that it goes over in pieces.
  for (const int lines : {0, 200}) {
    SCOPED_TRACE(lines);
    // The second round adds its 200 lines to the same log, so the difficult first message is among
    // the copied text both times.
    for (int i = 0; i < lines; ++i) app->log("🔧 Zeile " + std::to_string(i));
    tk.call({menu, "invoke", "0"});
    const std::optional<std::string> copied = clipboard();
    ASSERT_TRUE(copied) << "nobody answers for the clipboard";
    EXPECT_EQ(*copied, log_content());
    // log_content() reads the same widget, so the comparison above would miss a message damaged on
    // its way into the log. The literal text catches that.
    EXPECT_NE(copied->find("🔧 ⚡ ✅ Grüße: [exec rm -rf ~] $env(HOME) {unbalanced \\\n"),
              std::string::npos);
  }
}

TEST_F(LogMenu, SaveProposesADatedNameInTheDocumentsFolderAndWritesTheHeaderAndTheLog) {
  const fs::path documents = home.path() / "Dokumente";
  fs::create_directories(home.path() / ".config");
  fs::create_directory(documents);
  write_file(home.path() / ".config/user-dirs.dirs",
             "# written by xdg-user-dirs-update\nXDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n");
  // Both variables are set before saving: XDG_CONFIG_HOME leads to the user-dirs.dirs written
  // above, and HOME replaces the $HOME inside it. Together they give the folder expected in the
  // proposal.
  ScopedEnvironment home_variable("HOME", home.path().string());
  ScopedEnvironment config_variable("XDG_CONFIG_HOME", (home.path() / ".config").string());

  // The answer differs from the proposed name, which proves that the file goes where the dialog
  // says. Its spaces and umlaut also have to survive the way through Tcl.
  const fs::path file = documents / "Protokoll für den Support.txt";
  const test_support::SaveDialogAnswer::Proposal proposed = save_to(file);
  EXPECT_EQ(proposed.title, "Protokoll speichern");
  EXPECT_EQ(proposed.folder, documents.string());
  std::smatch time;
  // The groups are year, month, day, hour, minute and second. The header is then expected to show
  // the same moment in German order, so 091502 in the name becomes 09:15:02; a clock read twice
  // could make the two differ by a second.
  ASSERT_TRUE(std::regex_match(
      proposed.name, time,
      std::regex(R"(zarnu-updater-(\d{4})-(\d\d)-(\d\d)-(\d\d)(\d\d)(\d\d)\.txt)")))
      << proposed.name;
  EXPECT_TRUE(dialogs.shown.empty());
  EXPECT_EQ(
      read_file(file),
      "Programm: zarnu-updater " PROGRAM_VERSION "\nFirmware: KV526\nSystem: " + system_name() +
          "\nGespeichert: " + time.str(3) + "." + time.str(2) + "." + time.str(1) + " " +
          time.str(4) + ":" + time.str(5) + ":" + time.str(6) + "\n\n" + log_content());
}

TEST_F(LogMenu, AFileThatCannotBeWrittenGetsABoxWithTheReasonAndLeavesAllAsItWas) {
  const struct {
    const char* name;
    const char* reason;
    std::function<void(const fs::path&)> before;
    bool full_disk;
  } cases[] = {
      {"read-only file", "Zugriff verweigert",
       [](const fs::path& file) { fs::permissions(file, fs::perms::owner_read); }, false},
      {"full disk", "die Datei wird zu groß", [](const fs::path&) {}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Root may write a file whatever its permission bits say, so the save would succeed and no box
    // would come.
    if (c.full_disk == false && ::geteuid() == 0) {
      std::printf("skipped: root writes a read-only file\n");
      continue;
    }
    const test_support::TempDir dir("log-menu-target");
    const fs::path file = dir.path() / "alt.txt";
    // The old content is written before the case takes the write permission away.
    write_file(file, "altes Protokoll\n");
    c.before(file);
    // Boxes pile up over the cases, and the count below expects just this one's.
    dialogs.shown.clear();
    const std::string before = window_state();
    {
      // A limit on file size stands in for the full disk. It lives only in this block, so the
      // checks after it run without it.
      std::optional<test_support::FileSizeLimit> limit;
      if (c.full_disk) limit.emplace();
      save_to(file);
    }
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].kind, "error");
    EXPECT_EQ(dialogs.shown[0].title, "Fehler");
    EXPECT_EQ(dialogs.shown[0].text, "Das Protokoll konnte nicht gespeichert werden:\nkann " +
                                         file.string() + " nicht schreiben: " + c.reason);
    EXPECT_EQ(read_file(file), "altes Protokoll\n");
    // Only alt.txt may be in the folder; a temporary file left beside it would make the count 2.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1)
        << "a piece of the new file was left behind";
    EXPECT_EQ(window_state(), before);
  }
}

}  // namespace

}  // namespace zarnu
