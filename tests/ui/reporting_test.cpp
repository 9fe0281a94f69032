/*
 * Drives the window's reporting methods directly and reads the result back from the Tk widgets and
 * variables, so the tests see what a user would. The log, status, progress and button tests each
 * look at one part of the window. The error test covers them together, including what shows while
 * the box is open. Message boxes do not appear on screen but are recorded in dialogs, whose
 * on_show hook runs in the middle of the call under test.
 */
#include <gtest/gtest.h>

#include <string>

#include "app_window.hpp"

namespace zarnu {

namespace {

using Reporting = test_support::AppWindow;

// What the log holds before a test adds anything; the later expectations build on it.
constexpr const char* kFirstLines = "Firmware: KV526\nBereit für Softwareupdate...\n";

TEST_F(Reporting, StartsReadyWithTwoLogLines) {
  EXPECT_EQ(log_content(), kFirstLines);
  EXPECT_EQ(tk.get_var(app->status_text), "Bereit");
  // Compared as a number, since Tcl may write the same value as "0" or "0.0".
  EXPECT_EQ(std::stod(tk.get_var(app->progress)), 0.0);
}

// One line break is added after each message and nothing else changes. The empty message therefore
// gives an empty line, and the one starting with "\n" gives an empty line before its text.
TEST_F(Reporting, LogAppendsEachMessageAsOneLineVerbatim) {
  app->log("Befehl: bossac --port=/dev/ttyACM1 ...");
  app->log("");
  app->log("\n⚠️  WICHTIG: Lassen Sie die Uhr am Kabel!");
  app->log("[exec rm -rf ~] $env(HOME) {unbalanced \\");
  EXPECT_EQ(log_content(), std::string(kFirstLines) +
                               "Befehl: bossac --port=/dev/ttyACM1 ...\n"
                               "\n"
                               "\n⚠️  WICHTIG: Lassen Sie die Uhr am Kabel!\n"
                               "[exec rm -rf ~] $env(HOME) {unbalanced \\\n");
}

TEST_F(Reporting, LogIsReadOnlyBetweenAppends) {
  app->log("eins");
  EXPECT_EQ(cget(app->log_text(), "-state"), "disabled");
  const std::string before = log_content();
  // A disabled text widget ignores insert and delete without an error, so both calls return
  // normally and only the content can tell.
  tk.call({app->log_text(), "insert", "end", "getippt"});
  tk.call({app->log_text(), "delete", "1.0", "end"});
  EXPECT_EQ(log_content(), before);
}

TEST_F(Reporting, EndOfTheLogStaysInViewAfterEveryLine) {
  for (int i = 0; i < 200; ++i) {
    app->log("Zeile " + std::to_string(i));
    // yview gives the visible part as two fractions; the second is its lower edge, and 1.0 means
    // the end of the text.
    ASSERT_EQ(tk.call({"lindex", tk.call({app->log_text(), "yview"}), "1"}), "1.0") << i;
    // The last line shown is the one just appended.
    ASSERT_NE(tk.call({app->log_text(), "bbox", "end-2l"}), "") << i;
  }
}

TEST_F(Reporting, SetStatusSetsTheProgressOnlyWhenGiven) {
  app->set_status("Flashe Firmware...", 81.25);
  EXPECT_EQ(tk.get_var(app->status_text), "Flashe Firmware...");
  EXPECT_EQ(cget(app->status_label(), "-text"), "Flashe Firmware...");
  EXPECT_EQ(std::stod(cget(app->progress_bar(), "-value")), 81.25);

  app->set_status("Suche Update-Port...");
  EXPECT_EQ(cget(app->status_label(), "-text"), "Suche Update-Port...");
  EXPECT_EQ(std::stod(cget(app->progress_bar(), "-value")), 81.25);

  // A progress of 0 counts as given and moves the bar back, unlike the call above that leaves it
  // out and keeps 81.25.
  app->set_status("Suche zarnu DED-Evuri...", 0);
  EXPECT_EQ(std::stod(cget(app->progress_bar(), "-value")), 0.0);

  app->set_status("zu weit", 120);  // beyond the bar's end: shown full, not clamped
  EXPECT_EQ(std::stod(cget(app->progress_bar(), "-value")), 120.0);
}

TEST_F(Reporting, ButtonStatesSwitchTextAndState) {
  app->set_button_running();
  EXPECT_EQ(cget(app->start_btn(), "-state"), "disabled");
  EXPECT_EQ(cget(app->start_btn(), "-text"), "Update läuft...");
  app->set_button_normal();
  EXPECT_EQ(cget(app->start_btn(), "-state"), "normal");
  EXPECT_EQ(cget(app->start_btn(), "-text"), "🚀 Update starten\n(KV526)");
}

TEST_F(Reporting, ShowErrorReportsThenGivesTheButtonBackOnceTheBoxIsClosed) {
  app->set_status("Flashe Firmware...", 76.5);
  app->set_button_running();
  std::string state_while_open, status_while_open, progress_while_open, log_while_open;
  // Runs while show_error is still waiting for the box, the only moment at which the state in
  // between can be seen. It writes to the locals above, which are compared after the call.
  dialogs.on_show = [&](const test_support::RecordingDialogs::Box&) {
    state_while_open = cget(app->start_btn(), "-state");
    status_while_open = cget(app->status_label(), "-text");
    progress_while_open = cget(app->progress_bar(), "-value");
    log_while_open = log_content();
  };

  app->show_error("Flashing fehlgeschlagen! (Code: 1)");

  ASSERT_EQ(dialogs.shown.size(), 1u);
  EXPECT_EQ(dialogs.shown[0].kind, "error");
  EXPECT_EQ(dialogs.shown[0].title, "Fehler");
  EXPECT_EQ(dialogs.shown[0].text, "Flashing fehlgeschlagen! (Code: 1)");
  // The button has to stay disabled until the box is closed, so that no second update can be
  // started behind it; only afterwards is it normal again.
  EXPECT_EQ(state_while_open, "disabled");
  EXPECT_EQ(status_while_open, "❌ Fehler");
  EXPECT_EQ(std::stod(progress_while_open), 0.0);
  EXPECT_EQ(log_while_open,
            std::string(kFirstLines) + "\n❌ FEHLER: Flashing fehlgeschlagen! (Code: 1)\n");
  EXPECT_EQ(cget(app->start_btn(), "-state"), "normal");
  EXPECT_EQ(cget(app->start_btn(), "-text"), "🚀 Update starten\n(KV526)");
}

TEST_F(Reporting, ShowInfoShowsTheBoxAndNothingElse) {
  app->show_info("Erfolg", "Die Uhr startet neu.");
  ASSERT_EQ(dialogs.shown.size(), 1u);
  EXPECT_EQ(dialogs.shown[0].kind, "info");
  EXPECT_EQ(dialogs.shown[0].title, "Erfolg");
  EXPECT_EQ(dialogs.shown[0].text, "Die Uhr startet neu.");
  // An information box leaves no trace in the log, unlike an error.
  EXPECT_EQ(log_content(), kFirstLines);
}

}  // namespace

}  // namespace zarnu
