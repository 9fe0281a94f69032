// The whole update in the real window, with ports, reset signal, tool and clock faked.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "tests/update/update_fixture.hpp"

namespace update_test {
namespace {

using Lines = std::vector<std::string>;

const std::string kRule(50, '=');
const std::string kWatchNotFound =
    "zanu DED-Evuri nicht gefunden!\n\nStellen Sie sicher:\n1. Uhr ist am USB-Kabel\n"
    "2. Uhr ist im Update-Modus (siehe Anleitung)";

class UpdateSequence : public UpdateFixture {
 protected:
  // The watch, then its loader under a new name once the reset signal was sent.
  void script_watch_and_loader() {
    ports.script = {
        {{"/dev/ttyS0", "ttyS0"}, {"/dev/ttyACM0", "QV7 zErO"}, {"/dev/ttyACM3", "Arduino Zero"}},
        {{"/dev/ttyS0", "ttyS0"}, {"/dev/ttyACM1", "Bossa Program Port"}}};
  }

  void expect_button_back() {
    EXPECT_EQ(button_state(), "normal");
    EXPECT_EQ(button_text(), "🚀 Update starten\n(" + app->version_name + ")");
  }
};

TEST_F(UpdateSequence, RunsEveryPhaseInOrderAndReportsSuccess) {
  script_watch_and_loader();
  fake_tool.chunks = {"Write 64 bytes to flash (1 pages)\n", "\r[=   ] 3% (1/30 pages)",
                      "\r[==  ] 6% (2/30 pages)\r", "\nDone in 0.1 seconds\n"};
  run_update();

  // Both drawings end in the third read: the status line is set once for the two of them.
  EXPECT_EQ(statuses,
            (Lines{"Suche zarnu DED-Evuri...", "Suche zarnu DED-Evuri...", "Gefunden: /dev/ttyACM0",
                   "Setze Uhr zurück...", "Suche Update-Port...", "Flashe Firmware...",
                   "Flashe Firmware...", "✅ Update erfolgreich!"}));
  EXPECT_EQ(progress_values, (std::vector<double>{0, 30, 40, 50, 60, 70, 70.75, 71.5, 100}));
  EXPECT_EQ(update_log(), (Lines{kRule,
                                 "Starte Update: " + app->version_name,
                                 kRule,
                                 "Suche nach zarnu DED-Evuri...",
                                 "✅ Gefunden: /dev/ttyACM0",
                                 "",
                                 "⚠️  WICHTIG: Lassen Sie die Uhr am Kabel!",
                                 "Starte in 3 Sekunden...",
                                 "",
                                 "🔄 Führe Reset durch...",
                                 "✅ Reset ausgelöst",
                                 "Suche Update-Port...",
                                 "✅ Update-Port: /dev/ttyACM1",
                                 "",
                                 "⚡ Starte Flashing auf /dev/ttyACM1...",
                                 "Dies kann 1-2 Minuten dauern...",
                                 "",
                                 "Befehl: bossac --port=/dev/ttyACM1 ...",
                                 "Write 64 bytes to flash (1 pages)",
                                 "",
                                 "[=   ] 3% (1/30 pages)",
                                 "[==  ] 6% (2/30 pages)",
                                 "Done in 0.1 seconds",
                                 "",
                                 kRule,
                                 "✅ SOFTWAREUPDATE ERFOLGREICH!",
                                 kRule,
                                 "",
                                 "Die Uhr startet neu...",
                                 "Sie können die Uhr jetzt vom Kabel trennen."}));
  EXPECT_EQ(boxes(),
            (Lines{"info/Erfolg/✅ Softwareupdate erfolgreich!\n\nVersion: " + app->version_name +
                   "\n\nDie zarnu DED-Evuri startet neu.\n"
                   "Sie können die Uhr jetzt vom Kabel trennen."}));
  EXPECT_EQ(button_state_at_box, Lines{"disabled"});
  expect_button_back();

  EXPECT_EQ(reset.touches, (std::vector<FakeResetSignal::Touch>{{"/dev/ttyACM0", 1200, 1000ms}}));
  EXPECT_EQ(clock.sleeps, (std::vector<std::chrono::milliseconds>{3000ms, 2000ms}));
  ASSERT_EQ(fake_tool.runs.size(), 2u);
  EXPECT_EQ(fake_tool.runs[0], (Lines{*app->bossac_path, "--help"}));
  EXPECT_EQ(fake_tool.runs[1],
            (Lines{*app->bossac_path, "-i", "-d", "--port=/dev/ttyACM1", "--usb-port=1",
                   "--offset=0x2000", "-i", "-e", "-w", "-v", *app->firmware_file, "-R"}));
  EXPECT_EQ(fake_tool.started_at[1], 5000ms);
}

TEST_F(UpdateSequence, KeepsTheWatchPortWhenOnlyItComesBack) {
  ports.script = {{{"/dev/ttyACM0", "Arduino Zero"}}};
  run_update();

  EXPECT_EQ(ports.calls, 17u);
  std::vector<std::chrono::milliseconds> sleeps{3000ms, 2000ms};
  sleeps.insert(sleeps.end(), 16, 500ms);
  EXPECT_EQ(clock.sleeps, sleeps);
  EXPECT_EQ(fake_tool.started_at.back(), 13000ms);
  ASSERT_FALSE(fake_tool.runs.empty());
  EXPECT_EQ(fake_tool.runs.back().at(3), "--port=/dev/ttyACM0");
  const Lines log = update_log();
  EXPECT_NE(std::find(log.begin(), log.end(), "⚡ Starte Flashing auf /dev/ttyACM0..."), log.end());
  for (const std::string& line : log) EXPECT_EQ(line.find("Update-Port:"), std::string::npos);
  EXPECT_EQ(statuses.back(), "✅ Update erfolgreich!");
}

TEST_F(UpdateSequence, GoesOnWhenTheResetSignalFails) {
  script_watch_and_loader();
  reset.failure = "Keine Berechtigung für /dev/ttyACM0";
  run_update();

  const Lines log = update_log();
  const auto failure = std::find(log.begin(), log.end(),
                                 "⚠️  Reset-Fehler: Keine Berechtigung für /dev/ttyACM0");
  ASSERT_NE(failure, log.end());
  EXPECT_EQ(*std::prev(failure), "🔄 Führe Reset durch...");
  EXPECT_EQ(*std::next(failure), "Suche Update-Port...");
  EXPECT_EQ(std::find(log.begin(), log.end(), "✅ Reset ausgelöst"), log.end());
  EXPECT_EQ(clock.sleeps.at(1), 2000ms);
  EXPECT_EQ(statuses.back(), "✅ Update erfolgreich!");
  expect_button_back();
}

struct FailureCase {
  const char* name;
  std::function<void(FakePortScanner&, FakeResetSignal&, FakeToolRunner&)> arrange;
  std::string message;
};

TEST_F(UpdateSequence, ReportsEveryFailureAndGivesTheButtonBack) {
  const std::vector<FailureCase> cases = {
      {"no port names the watch",
       [](FakePortScanner& ports, auto&, auto&) {
         ports.script = {{{"/dev/ttyS0", "ttyS0"}, {"/dev/ttyACM0", "BOSSA"}}};
       },
       kWatchNotFound},
      {"tool ends with status 1", [](auto&, auto&, FakeToolRunner& tool) { tool.status = 1; },
       "Flashing fehlgeschlagen! (Code: 1)"},
      {"tool ends with status 2", [](auto&, auto&, FakeToolRunner& tool) { tool.status = 2; },
       "Flashing fehlgeschlagen! (Code: 2)"},
      {"tool killed by a signal", [](auto&, auto&, FakeToolRunner& tool) { tool.status = -9; },
       "Flashing fehlgeschlagen! (Code: -9)"},
      {"ports cannot be enumerated",
       [](FakePortScanner& ports, auto&, auto&) {
         ports.fail_at_call = 1;
         ports.failure = "Ports lassen sich nicht auflisten";
       },
       "Fehler: Ports lassen sich nicht auflisten"},
      {"ports fail during the loader search",
       [](FakePortScanner& ports, auto&, auto&) {
         ports.fail_at_call = 2;
         ports.failure = "USB getrennt";
       },
       "Fehler: USB getrennt"},
      {"tool cannot be started",
       [](auto&, auto&, FakeToolRunner& tool) { tool.failure = "bossac lässt sich nicht starten"; },
       "Fehler: bossac lässt sich nicht starten"},
  };
  for (const FailureCase& c : cases) {
    SCOPED_TRACE(c.name);
    script_watch_and_loader();
    c.arrange(ports, reset, fake_tool);
    statuses.clear();
    progress_values.clear();
    dialogs.shown.clear();
    button_state_at_box.clear();
    run_update();

    EXPECT_EQ(statuses.back(), "❌ Fehler");
    EXPECT_EQ(progress_values.back(), 0);
    const Lines log = update_log();
    const Lines report = split_lines("\n❌ FEHLER: " + c.message + "\n");
    ASSERT_GE(log.size(), report.size());
    EXPECT_EQ(Lines(log.end() - static_cast<std::ptrdiff_t>(report.size()), log.end()), report);
    EXPECT_EQ(boxes(), Lines{"error/Fehler/" + c.message});
    EXPECT_EQ(button_state_at_box, Lines{"disabled"});
    expect_button_back();

    ports = FakePortScanner{};
    reset = FakeResetSignal{};
    fake_tool.status = 0;
    fake_tool.failure.reset();
  }
}

TEST_F(UpdateSequence, RefusesToStartWithoutItsFiles) {
  const std::string missing = write_file("gone", "");
  std::filesystem::remove(missing);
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
    dialogs.shown.clear();
    run_update();
    EXPECT_EQ(boxes(), Lines{"error/Fehler/" + c.message});
  }
  EXPECT_TRUE(statuses.empty());
  EXPECT_TRUE(progress_values.empty());
  EXPECT_EQ(log_lines(), log_before);
  EXPECT_EQ(ports.calls, 0u);
  EXPECT_EQ(button_state_at_box, Lines(4, "normal"));
}

TEST_F(UpdateSequence, ShowsTclSpecialCharactersVerbatim) {
  const std::string device = "/dev/tty[exit 3]$env(HOME){\\";
  const std::string output = "[exit 3] $env(HOME) { } \\ [set progress 5]";
  ports.script = {{{device, "Arduino [exit 3] $env(HOME) { } \\"}}};
  fake_tool.chunks = {output + "\n"};
  run_update();

  const Lines log = update_log();
  for (const std::string& line :
       {"✅ Gefunden: " + device, "Befehl: bossac --port=" + device + " ...", output}) {
    EXPECT_NE(std::find(log.begin(), log.end(), line), log.end()) << line;
  }
  EXPECT_EQ(statuses.at(2), "Gefunden: " + device);
  EXPECT_EQ(fake_tool.runs.back().at(3), "--port=" + device);
  EXPECT_EQ(statuses.back(), "✅ Update erfolgreich!");
}

}  // namespace
}  // namespace update_test
