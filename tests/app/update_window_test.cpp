// The start button and the update's reports in the real window, with the platform faked.
#include <algorithm>
#include <string>
#include <vector>

#include "tests/update/update_fixture.hpp"

namespace zarnu::update_test {
namespace {

using Lines = std::vector<std::string>;

// Frames the success message in the log and opens the log of each update that starts.
const std::string kRule(50, '=');

class UpdateWindow : public UpdateFixture {
 protected:
  // The watch, then its loader under a new name once the reset signal was sent.
  void script_watch_and_loader() {
    // Each entry is one listing of the ports. The watch must be found at ttyACM0, between a serial
    // port and another board, and the flash must then go to ttyACM1, which only the second listing
    // has.
    ports.script = {
        {{"/dev/ttyS0", "ttyS0"}, {"/dev/ttyACM0", "QV7 zErO"}, {"/dev/ttyACM3", "Feather M0"}},
        {{"/dev/ttyS0", "ttyS0"}, {"/dev/ttyACM1", "Bossa Program Port"}}};
  }

  void expect_button_back() {
    EXPECT_EQ(button_state(), "normal");
    EXPECT_EQ(button_text(), "🚀 Update starten\n(" + app->version_name + ")");
  }
};

TEST_F(UpdateWindow, RunsEveryPhaseInOrderAndReportsSuccess) {
  script_watch_and_loader();
  // The reads cut the output at awkward places: the first drawing gets its line end only with the
  // next read, and the "\r" that ends the second read's successor belongs with the "\n" that opens
  // the last one.
  fake_tool.chunks = {"Write 64 bytes to flash (1 pages)\n", "\r[=   ] 3% (1/30 pages)",
                      "\r[==  ] 6% (2/30 pages)\r", "\nDone in 0.1 seconds\n"};
  run_update();

  // Both drawings end in the third read: the status line is set once for the two of them.
  EXPECT_EQ(statuses(),
            (Lines{"Suche zarnu DED-Evuri...", "Suche zarnu DED-Evuri...", "Gefunden: /dev/ttyACM0",
                   "Setze Uhr zurück...", "Suche Update-Port...", "Flashe Firmware...",
                   "Flashe Firmware...", "✅ Update erfolgreich!"}));
  // The tool's percentage fills the bar from 70 on, a quarter point for each per cent: 3% gives 70
  // + 0.75 = 70.75, and 6% gives 71.5.
  EXPECT_EQ(progress_values(), (std::vector<double>{0, 30, 40, 50, 60, 70, 70.75, 71.5, 100}));
  // A message that starts with a line break shows an empty line first.
  const Lines log = update_log();
  ASSERT_GE(log.size(), 12u);
  EXPECT_EQ(Lines(log.begin(), log.begin() + 2),
            (Lines{kRule, "Starte Update: " + app->version_name}));
  // Searched for by its text; from here to the end the log must match exactly, so an extra line
  // after the command fails the test.
  const auto command = std::find(log.begin(), log.end(), "Befehl: bossac --port=/dev/ttyACM1 ...");
  ASSERT_NE(command, log.end());
  // "\n" followed by "\r" leaves an empty line before the first drawing, while "\r" and "\n" split
  // over two reads count as one line end: none stands before "Done".
  EXPECT_EQ(Lines(command + 1, log.end()),
            (Lines{"Write 64 bytes to flash (1 pages)", "", "[=   ] 3% (1/30 pages)",
                   "[==  ] 6% (2/30 pages)", "Done in 0.1 seconds", "", kRule,
                   "✅ SOFTWAREUPDATE ERFOLGREICH!", kRule, "", "Die Uhr startet neu...",
                   "Sie können die Uhr jetzt vom Kabel trennen."}));
  ASSERT_EQ(dialogs.shown.size(), 1u);
  EXPECT_EQ(dialogs.shown[0].kind + "/" + dialogs.shown[0].title, "info/Erfolg");
  // Recorded while the box was open: the button comes back only after the user has closed it.
  EXPECT_EQ(button_state_at_box, Lines{"disabled"});
  expect_button_back();

  // The window hands its own files to the update.
  ASSERT_EQ(fake_tool.runs.size(), 2u);
  // The second run is the flash: its first word is the tool's path, and word 10 the firmware file.
  EXPECT_EQ(fake_tool.runs[1].front(), *app->bossac_path);
  EXPECT_EQ(fake_tool.runs[1].at(10), *app->firmware_file);
}

TEST_F(UpdateWindow, AFailureEndsInTheErrorBoxAndGivesTheButtonBack) {
  script_watch_and_loader();
  // The tool's exit status, which must reappear as the code in the log and in the box.
  fake_tool.status = 1;
  run_update();

  EXPECT_EQ(statuses().back(), "❌ Fehler");
  // A failure sets the bar back to zero instead of leaving it where the flash stopped.
  EXPECT_EQ(progress_values().back(), 0);
  const Lines log = update_log();
  ASSERT_GE(log.size(), 2u);
  EXPECT_EQ(Lines(log.end() - 2, log.end()),
            (Lines{"", "❌ FEHLER: Flashing fehlgeschlagen! (Code: 1)"}));
  EXPECT_EQ(boxes(), Lines{"error/Fehler/Flashing fehlgeschlagen! (Code: 1)"});
  EXPECT_EQ(button_state_at_box, Lines{"disabled"});
  expect_button_back();
}

TEST_F(UpdateWindow, RefusesToStartWithoutItsFiles) {
  const std::string missing = write_file("gone", "");
  // Created and removed again, so the path is well formed but names no file: a path that is set
  // must also exist.
  std::filesystem::remove(missing);
  // Copies, because the loop overwrites both fields of the application.
  const std::string firmware = *app->firmware_file;
  const std::string bossac = *app->bossac_path;
  struct Case {
    std::optional<std::string> firmware, bossac;
    std::string message;
  };
  const std::vector<Case> cases = {
      {std::nullopt, bossac, "Firmware nicht gefunden!"},
      {missing, bossac, "Firmware nicht gefunden!"},
      {firmware, std::nullopt, "Flash-Tool nicht gefunden!"},
      {firmware, missing, "Flash-Tool nicht gefunden!"},
  };
  const Lines log_before = log_lines();
  for (const Case& c : cases) {
    app->firmware_file = c.firmware;
    app->bossac_path = c.bossac;
    // Without this, boxes() would still hold the boxes of the cases before.
    dialogs.shown.clear();
    run_update();
    EXPECT_EQ(boxes(), Lines{"error/Fehler/" + c.message});
  }
  // The refusal comes before the first phase: no status, no progress, no log line and no look at
  // the ports.
  EXPECT_TRUE(statuses().empty());
  EXPECT_TRUE(progress_values().empty());
  EXPECT_EQ(log_lines(), log_before);
  EXPECT_EQ(ports.calls, 0u);
  // One entry for each of the four cases; the button was not yet disabled when the box opened,
  // unlike in an update that fails later.
  EXPECT_EQ(button_state_at_box, Lines(4, "normal"));
}

TEST_F(UpdateWindow, ShowsTclSpecialCharactersVerbatim) {
  // Evaluated as Tcl, the brackets would end the program and $env(HOME) would be replaced; the
  // open brace and the final backslash would upset the parsing of a list or script.
  const std::string device = "/dev/tty[exit 3]$env(HOME){\\";
  const std::string output = "[exit 3] $env(HOME) { } \\ [set progress 5]";
  // With this single listing the same device serves as watch and as update port, so its name
  // passes through the status line, the log and the tool's arguments.
  ports.script = {{{device, "Arduino [exit 3] $env(HOME) { } \\"}}};
  fake_tool.chunks = {output + "\n"};
  run_update();

  const Lines log = update_log();
  for (const std::string& line :
       {"✅ Gefunden: " + device, "Befehl: bossac --port=" + device + " ...", output}) {
    EXPECT_NE(std::find(log.begin(), log.end(), line), log.end()) << line;
  }
  EXPECT_EQ(statuses().at(2), "Gefunden: " + device);
  // The name reaches the tool as part of one argument, without quoting or escaping.
  EXPECT_EQ(fake_tool.runs.back().at(3), "--port=" + device);
  EXPECT_EQ(statuses().back(), "✅ Update erfolgreich!");
}

}  // namespace
}  // namespace zarnu::update_test
