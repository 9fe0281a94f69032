// Every box and status line the update shows, written out letter for letter. The other tests
// compare with the constants the code shows, where a typo would pass unseen.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/fake_platform.hpp"
#include "tests/support/temp_dir.hpp"
#include "tests/update/recording_reporter.hpp"
#include "update/missing_files.hpp"
#include "update/update_sequence.hpp"

namespace zarnu::update_test {
namespace {

using namespace test_support;
using Lines = std::vector<std::string>;

// The serial port ttyS0 comes first, so the expected "Gefunden: /dev/ttyACM0" also proves that the
// search passes over other ports. The capitals differ from "QV7 Zero" in the case with two
// watches; both spellings have to count as the watch.
const std::vector<PortInfo> kWatch = {{"/dev/ttyS0", "ttyS0"}, {"/dev/ttyACM0", "QV7 zErO"}};
// The loader has another path than the watch, ttyACM1 instead of ttyACM0, so the "Gefunden" line
// tells which of the two lists the search took its port from.
const std::vector<PortInfo> kLoader = {{"/dev/ttyS0", "ttyS0"},
                                       {"/dev/ttyACM1", "Bossa Program Port"}};

// The statuses of a run that found the watch, reset it and began to look for the loader. Cases
// that end sooner expect a shorter list.
const Lines kUpToTheLoader = {"Suche zarnu DED-Evuri...", "Gefunden: /dev/ttyACM0",
                              "Setze Uhr zurück...", "Suche Update-Port..."};

// Takes the list by value, so the shared constant stays as it is: kUpToTheLoader has four lines,
// the result here five.
Lines then(Lines lines, const std::string& more) {
  lines.push_back(more);
  return lines;
}

// One run of the update. The statuses are compared in full and in order; the box is written as the
// reporter records it, "info/title/text" or "error/text".
struct ShownCase {
  const char* name;
  // Changes the fakes after the loop has set them up for a successful run, so an empty function
  // means success.
  std::function<void(FakePlatform&)> arrange;
  Lines statuses;
  std::string box;
};

TEST(UserTexts, EveryBoxAndStatusOfTheUpdateAsTheUserReadsIt) {
  // For runs that end between finding the watch and resetting it. The two cases with a bad answer
  // to the tool's help expect this list, which holds the update to asking for the help before the
  // reset; only then is "Die Uhr wurde nicht verändert" true.
  const Lines found = {"Suche zarnu DED-Evuri...", "Gefunden: /dev/ttyACM0"};
  const Lines flashing = then(kUpToTheLoader, "Flashe Firmware...");
  const std::vector<ShownCase> cases = {
      {"success", [](FakePlatform&) {}, then(flashing, "✅ Update erfolgreich!"),
       "info/Erfolg/✅ Softwareupdate erfolgreich!\n\nVersion: KV526\n\nDie zarnu DED-Evuri "
       "startet neu.\nSie können die Uhr jetzt vom Kabel trennen."},
      {"the watch already in its loader",
       [](FakePlatform& f) { f.ports.script = {kLoader}; },
       {"Suche zarnu DED-Evuri...", "Gefunden: /dev/ttyACM1", "Flashe Firmware...",
        "✅ Update erfolgreich!"},
       "info/Erfolg/✅ Softwareupdate erfolgreich!\n\nVersion: KV526\n\nDie zarnu DED-Evuri "
       "startet neu.\nSie können die Uhr jetzt vom Kabel trennen."},
      {"no watch",
       [](FakePlatform& f) {
         // The outer braces are the script, the next ones a single listing, the innermost a port.
         f.ports.script = {{{"/dev/ttyS0", "ttyS0"}}};
       },
       {"Suche zarnu DED-Evuri..."},
       "error/zanu DED-Evuri nicht gefunden!\n\nStellen Sie sicher:\n1. Uhr ist am USB-Kabel\n"
       "2. Uhr ist im Update-Modus (siehe Anleitung)"},
      {"no loader after the reset",
       [](FakePlatform& f) {
         // The watch is in the first listing and gone from the second, with no loader in its
         // place. The run therefore reaches "Suche Update-Port..." but not "Flashe Firmware...".
         f.ports.script = {kWatch, {{"/dev/ttyS0", "ttyS0"}}};
       },
       kUpToTheLoader,
       "error/Update-Port nicht gefunden!\n\nBitte:\n1. Trennen Sie die Uhr vom USB-Kabel\n"
       "2. Schließen Sie die Uhr wieder an\n3. Starten Sie das Update erneut"},
      {"two watches",
       [](FakePlatform& f) {
         // Either name alone would pass for the watch. The box names the paths in the order of the
         // listing, ttyACM3 before ttyACM0, so sorting them would fail here; no "Gefunden" line
         // appears, since no port was chosen.
         f.ports.script = {{{"/dev/ttyACM3", "Arduino Zero"}, {"/dev/ttyACM0", "QV7 Zero"}}};
       },
       {"Suche zarnu DED-Evuri..."},
       "error/Mehrere Geräte gefunden, die wie die Uhr aussehen:\n\n/dev/ttyACM3\n/dev/ttyACM0"
       "\n\nBitte trennen Sie alle anderen Boards vom Computer, sodass nur die Uhr angeschlossen "
       "ist, und starten Sie das Update erneut."},
      {"two loaders",
       [](FakePlatform& f) {
         // Both are in the first listing, so the run stops before any reset. The two spellings of
         // the name must both be recognised.
         f.ports.script = {
             {{"/dev/ttyACM2", "BOSSA Program Port"}, {"/dev/ttyACM1", "Bossa Program Port"}}};
       },
       {"Suche zarnu DED-Evuri..."},
       "error/Mehrere Geräte im Update-Modus gefunden:\n\n/dev/ttyACM2\n/dev/ttyACM1\n\nBitte "
       "trennen Sie alle anderen Boards vom Computer, sodass nur die Uhr angeschlossen ist, und "
       "starten Sie das Update erneut."},
      {"the tool fails", [](FakePlatform& f) { f.tool.status = 1; }, flashing,
       "error/Flashing fehlgeschlagen! (Code: 1)"},
      {"the tool falls silent", [](FakePlatform& f) { f.tool.silent_at_run = 1; }, flashing,
       "error/Das Flash-Tool antwortet nicht mehr und wurde beendet.\n\nBitte prüfen Sie das "
       "USB-Kabel und die Verbindung zur Uhr und starten Sie das Update erneut."},
      {"the tool takes too long", [](FakePlatform& f) { f.tool.too_slow_at_run = 1; }, flashing,
       "error/Das Flash-Tool braucht zu lange und wurde beendet.\n\nBitte prüfen Sie das "
       "USB-Kabel und die Verbindung zur Uhr und starten Sie das Update erneut."},
      {"the tool hangs on its help", [](FakePlatform& f) { f.tool.silent_at_run = 0; }, found,
       "error/Das Flash-Tool antwortet nicht und wurde beendet. Die Uhr wurde nicht verändert."
       "\n\nBitte schließen Sie andere Programme, starten Sie das Update erneut und, wenn das "
       "nicht hilft, den Computer."},
      {"the tool answers its help as bossac never does",
       [](FakePlatform& f) {
         // The box has one blank line after this output, so the line break at its end must not add
         // a second one.
         f.tool.help_text = "kaputt\n";
         // The number the box shows as "(Code: 2)". It is separate from tool.status, which the
         // case of the failing tool sets for the flashing itself.
         f.tool.help_status = 2;
       },
       found,
       "error/Das Flash-Tool lässt sich nicht ausführen (Code: 2). Die Uhr wurde nicht "
       "verändert.\n\nDas Flash-Tool meldet:\nkaputt\n\nBitte installieren Sie das Programm "
       "neu."},
      {"another update holds the lock",
       [](FakePlatform& f) { f.lock.held_elsewhere = true; },
       {},
       "error/Ein anderes Update läuft bereits."},
      {"the ports cannot be listed",
       [](FakePlatform& f) {
         // The very first listing fails. The search status is expected all the same, so it has to
         // be shown before the ports are listed.
         f.ports.fail_at_call = 1;
         f.ports.failure = "kaputt";
       },
       {"Suche zarnu DED-Evuri..."},
       "error/Fehler: kaputt"},
  };
  for (const ShownCase& c : cases) {
    // All cases fail on the same two lines below; the trace adds the name of the case to the
    // message.
    SCOPED_TRACE(c.name);
    // New fakes and a new reporter for each case, so that no script or recorded line carries over
    // to the next.
    FakePlatform fakes;
    RecordingReporter report;
    // Must come before arrange, which replaces this script where a case needs other ports.
    fakes.ports.script = {kWatch, kLoader};
    c.arrange(fakes);
    // "KV526" is the version the success box has to repeat.
    run_update_sequence(report, fakes.platform(), UpdateInputs{fakes.files, "KV526"});

    EXPECT_EQ(report.statuses, c.statuses);
    // Compares the whole list, so a second box fails the test just as a missing one does.
    EXPECT_EQ(report.boxes, Lines{c.box});
  }
}

TEST(UserTexts, TheStartButtonsBoxForAMissingFile) {
  TempDir dir;
  const std::string present = (dir.path() / "present").string();
  // The unnamed stream is closed at the end of this statement, so the file exists before the cases
  // run.
  std::ofstream(present) << "x";
  // Only a path, with no file behind it: a path that is set but leads nowhere must be reported
  // like one that is not set.
  const std::string absent = (dir.path() / "absent").string();
  const struct {
    // The failure is the reason added after a blank line; without one, the box is the bare
    // sentence. An empty text means that nothing is missing.
    std::optional<std::string> firmware, bossac, failure;
    std::optional<std::string> text;
  } cases[] = {
      {present, present, std::nullopt, std::nullopt},
      {std::nullopt, present, std::nullopt, "Firmware nicht gefunden!"},
      {absent, present, "kein Platz", "Firmware nicht gefunden!\n\nkein Platz"},
      {present, std::nullopt, std::nullopt, "Flash-Tool nicht gefunden!"},
      {present, absent, "kein Platz", "Flash-Tool nicht gefunden!\n\nkein Platz"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(missing_file_text(c.firmware, c.bossac, c.failure), c.text);
  }
}

}  // namespace
}  // namespace zarnu::update_test
