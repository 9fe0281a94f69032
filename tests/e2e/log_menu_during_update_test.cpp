// The log's menu while the real bossac flashes the simulated watch: copying and saving neither
// wait for the update nor hold it up, and the update ends as it would have.
#include <gtest/gtest.h>
// After gtest: Xlib, which tk.h brings, defines None as a macro.
#include <tk.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <string>

#include "app/app.hpp"
#include "demo/demo_platform.hpp"
#include "tests/support/files.hpp"
#include "tests/support/press_start.hpp"
#include "tests/support/startup_parts.hpp"
#include "tests/support/temp_dir.hpp"
#include "tests/support/tk_save_dialog.hpp"
#include "tests/support/watch_sim_process.hpp"
#include "tests/support/x11_clipboard.hpp"
#include "ui/log_menu.hpp"

namespace zarnu {

namespace {

using namespace std::chrono_literals;

// Counts line ends, so a last line without one is left out: "a\nb" gives 1.
std::size_t lines_in(const std::string& text) {
  return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

TEST(LogMenuDuringAnUpdate, CopyAndSaveWorkWhileTheWatchIsFlashedAndDoNotHoldItUp) {
  // Slow writes: the flash takes some seconds, time enough for both.
  test_support::WatchSimProcess watch({"--reply-delay-ms", "1", "--write-delay-ms", "100"});
  const test_support::TempDir lock_dir("e2e-lock");
  const test_support::TempDir saved_dir("e2e-saved-log");
  tk::Interp& tk = test_support::tk_interp();
  test_support::clear_window(tk);
  DemoPlatform platform(watch.ports_file(), [&] { return lock_dir.path(); });
  test_support::RecordingDialogs dialogs;
  test_support::StartupParts parts;
  KV510FlasherGUI app(tk, platform.platform(), dialogs, parts.carried, parts.pictures);
  app.firmware_file = SAMPLE_FIRMWARE_BIN;
  app.bossac_path = BOSSAC_EXE;
  const std::string menu = log_menu_of(app.log_text());
  // A Tk text widget ends its content with a newline of its own; end-1c leaves it out, so the text
  // compares equal to the copy and the file.
  const auto log = [&] { return tk.call({app.log_text(), "get", "1.0", "end-1c"}); };
  const std::filesystem::path file = saved_dir.path() / "Protokoll.txt";

  bool done = false;
  std::optional<std::string> copied;
  std::string log_at_copy, log_at_save;
  bool grew_while_dialog_open = false;
  // Stopping below 90 leaves part of the flash still to come, whose log lines the save dialog
  // below waits for.
  const auto flashing = [&] {
    const double progress = std::stod(tk.get_var(app.progress));
    return progress > 70 && progress < 90;
  };
  ASSERT_TRUE(test_support::press_start_and_wait(app, dialogs, 90s, [&] {
    if (done || !flashing()) return;
    // Set before the menu is used, so that a further call returns at once, even one made while the
    // dialog is open.
    done = true;
    tk.call({menu, "invoke", "0"});
    log_at_copy = log();
    // Waits until the X server has handled Tk's requests, the claim to the clipboard among them,
    // before the reader asks for it.
    XSync(Tk_Display(Tk_MainWindow(tk.raw())), False);
    test_support::X11ClipboardReader reader;
    // Tk serves the clipboard from this same thread, so its events must be handled while the
    // reader waits; TCL_DONT_WAIT keeps that from blocking.
    copied = reader.read([] { Tcl_DoOneEvent(TCL_DONT_WAIT | TCL_ALL_EVENTS); });

    std::size_t lines_at_open = 0;
    test_support::SaveDialogAnswer answer(tk, file.string(), [&] {
      // Zero means not yet counted: the first call takes the starting count. With 40 lines then,
      // the answer is ready at 43.
      if (lines_at_open == 0) lines_at_open = lines_in(log());
      return lines_in(log()) >= lines_at_open + 3;
    });
    tk.call({menu, "invoke", "1"});
    grew_while_dialog_open = answer.was_ready;
    log_at_save = log();
  })) << "the update did not end";

  ASSERT_TRUE(done) << "the flash was never seen underway";
  EXPECT_EQ(tk.get_var(app.status_text), "✅ Update erfolgreich!");
  EXPECT_EQ(copied, log_at_copy);
  EXPECT_TRUE(grew_while_dialog_open) << "the log stood still while the dialog was open";
  const std::string saved = test_support::read_file(file);
  // The log's text follows the first blank line; body + 2 steps over its two newlines.
  const std::size_t body = saved.find("\n\n");
  ASSERT_NE(body, std::string::npos) << saved;
  EXPECT_EQ(saved.substr(body + 2), log_at_save);
  // The log may only have grown since the save: the saved text must still be its beginning.
  EXPECT_TRUE(log().starts_with(log_at_save));
  EXPECT_GT(lines_in(log()), lines_in(log_at_save)) << "the update went on after the save";
  ASSERT_EQ(dialogs.shown.size(), 1u);
  EXPECT_EQ(dialogs.shown[0].title, "Erfolg");
}

}  // namespace

}  // namespace zarnu
