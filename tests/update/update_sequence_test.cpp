// The whole update without a window: ports, reset signal, port access, tool and clock faked, the
// reports recorded, time virtual.
#include "update/update_sequence.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/port_texts_linux.hpp"
#include "tests/support/fake_platform.hpp"
#include "tests/update/recording_reporter.hpp"
#include "update/messages.hpp"

namespace zarnu::update_test {
namespace {

using namespace std::chrono_literals;
using namespace test_support;
using Lines = std::vector<std::string>;

// Has to match the logged separator character for character, because the log is compared as whole
// lines.
const std::string kRule(50, '=');

// The watch beside another serial device, then its loader under a new name once the reset signal
// was sent.
void script_watch_and_loader(FakePortScanner& ports) {
  // Each inner list answers one enumeration of the ports, and the last list keeps answering once
  // the script is used up. The mixed case of "zErO" makes the test depend on a match that ignores
  // case, and "Feather M0" must be passed over in spite of its ACM name.
  ports.script = {
      {{"/dev/ttyS0", "ttyS0"}, {"/dev/ttyACM0", "QV7 zErO"}, {"/dev/ttyACM3", "Feather M0"}},
      {{"/dev/ttyS0", "ttyS0"}, {"/dev/ttyACM1", "Bossa Program Port"}}};
}

// Compares whole entries, so a leading "\n" or an emoji in a logged text has to be part of the
// line searched for.
bool holds(const Lines& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// Leaves the limits out of UpdateInputs, so tests that go through here see the default ones: 30 s
// of silence, 20 s for the help and 10 min for the flash.
void run_update(FakePlatform& fakes, RecordingReporter& report) {
  run_update_sequence(report, fakes.platform(), UpdateInputs{fakes.files, "KV526"});
}

// GoogleTest builds a new fixture for each TEST_F, so scripts, recorded calls and virtual time
// start afresh. Tests with a table of cases use plain TEST and build both objects inside the loop
// for the same reason.
class UpdateSequence : public ::testing::Test {
 protected:
  // The qualified name is needed: inside the class a plain run_update would find this member,
  // which takes no arguments, and not the free function.
  void run_update() { update_test::run_update(fakes, report); }

  FakePlatform fakes;
  RecordingReporter report;
  // A reference into fakes, so it must stay declared after it; members are initialised in the
  // order of their declaration. Being a reference, it also shows what a test changes in the paths
  // later.
  const ToolFiles& files = fakes.files.paths;
};

TEST_F(UpdateSequence, RunsEveryPhaseInOrderAndReportsSuccess) {
  script_watch_and_loader(fakes.ports);
  // The chunks mix the line ends on purpose. The "\n" followed by "\r" leaves an empty line in the
  // log, while the "\r" that ends the third chunk and the "\n" that starts the fourth count as one
  // end, though they arrive in separate reads.
  fakes.tool.chunks = {"Write 64 bytes to flash (1 pages)\n", "\r[=   ] 3% (1/30 pages)",
                       "\r[==  ] 6% (2/30 pages)\r", "\nDone in 0.1 seconds\n"};
  run_update();

  EXPECT_EQ(report.statuses,
            (Lines{"Suche zarnu DED-Evuri...", "Gefunden: /dev/ttyACM0", "Setze Uhr zurück...",
                   "Suche Update-Port...", "Flashe Firmware...", "✅ Update erfolgreich!"}));
  // The tool's percentage is scaled into the part of the bar after 70, a quarter point for each
  // percent: 3% gives 70 + 3 * 0.25 = 70.75 and 6% gives 71.5. The end of the run then sets 100.
  EXPECT_EQ(report.progress, (std::vector<double>{30, 40, 50, 60, 70, 70.75, 71.5, 100}));
  EXPECT_EQ(report.logged, (Lines{kRule,
                                  "Starte Update: KV526",
                                  kRule,
                                  "Suche nach zarnu DED-Evuri...",
                                  "✅ Gefunden: /dev/ttyACM0",
                                  "\n⚠️  WICHTIG: Lassen Sie die Uhr am Kabel!",
                                  "Starte in 3 Sekunden...",
                                  "\n🔄 Führe Reset durch...",
                                  "✅ Reset ausgelöst",
                                  "Suche Update-Port...",
                                  "✅ Update-Port: /dev/ttyACM1",
                                  "\n⚡ Starte Flashing auf /dev/ttyACM1...",
                                  "Dies kann 1-2 Minuten dauern...",
                                  "",
                                  "Befehl: bossac --port=/dev/ttyACM1 ...",
                                  "Write 64 bytes to flash (1 pages)",
                                  "",
                                  "[=   ] 3% (1/30 pages)",
                                  "[==  ] 6% (2/30 pages)",
                                  "Done in 0.1 seconds",
                                  "\n" + kRule,
                                  "✅ SOFTWAREUPDATE ERFOLGREICH!",
                                  kRule,
                                  "\nDie Uhr startet neu...",
                                  "Sie können die Uhr jetzt vom Kabel trennen."}));
  EXPECT_EQ(report.boxes, (Lines{"info/Erfolg/✅ Softwareupdate erfolgreich!\n\nVersion: KV526"
                                 "\n\nDie zarnu DED-Evuri startet neu.\n"
                                 "Sie können die Uhr jetzt vom Kabel trennen."}));
  // One entry with the value 1: the button was given back a single time, and the one message box
  // had been shown by then.
  EXPECT_EQ(report.boxes_at_button_back, std::vector<std::size_t>{1});

  EXPECT_EQ(fakes.reset.touches,
            (std::vector<FakeResetSignal::Touch>{{"/dev/ttyACM0", 1200, 1000ms}}));
  // The 3 s countdown before the reset and the 2 s pause after it. The loader is found at the
  // first look, so no 500 ms poll follows and the flash starts at 3000 + 2000 = 5000 ms.
  EXPECT_EQ(fakes.clock.sleeps, (std::vector<std::chrono::milliseconds>{3000ms, 2000ms}));
  ASSERT_EQ(fakes.tool.runs.size(), 2u);
  // The first run of the tool is a trial with its help, which shows that the program works before
  // the watch is reset.
  EXPECT_EQ(fakes.tool.runs[0], (Lines{files.bossac, "--help"}));
  // The order is fixed here because the whole argument list is compared. Other tests read the port
  // as element 3 of this list.
  EXPECT_EQ(fakes.tool.runs[1],
            (Lines{files.bossac, "-i", "-d", "--port=/dev/ttyACM1", "--usb-port=1",
                   "--offset=0x2000", "-i", "-e", "-w", "-v", files.firmware, "-R"}));
  EXPECT_EQ(fakes.tool.started_at[1], 5000ms);
  // The help has its own cap on output and a shorter time limit than the flash, while both runs
  // share the limit on silence.
  EXPECT_EQ(fakes.tool.limits[0].output_limit, 64u * 1024);
  EXPECT_EQ(fakes.tool.limits[0].silence_limit, 30s);
  EXPECT_EQ(fakes.tool.limits[1].silence_limit, 30s);
  EXPECT_EQ(fakes.tool.limits[0].time_limit, 20s);
  EXPECT_EQ(fakes.tool.limits[1].time_limit, 10min);
  EXPECT_FALSE(fakes.lock.locked) << "the lock outlived the update";
}

TEST_F(UpdateSequence, AsksTheToolAndChecksThePortBeforeTheWatchIsTouched) {
  script_watch_and_loader(fakes.ports);
  run_update();
  ASSERT_EQ(fakes.tool.started_at.size(), 2u);
  // Time 0 puts the help ahead of the 3 s countdown, so a tool that does not work is noticed while
  // the watch is still untouched.
  EXPECT_EQ(fakes.tool.started_at[0], 0ms);
  // Access is checked once per port, and the loader's port can only be checked after the reset,
  // since it does not exist earlier.
  EXPECT_EQ(fakes.access.checked, (Lines{"/dev/ttyACM0", "/dev/ttyACM1"}));
}

TEST_F(UpdateSequence, FlashesAWatchLeftInItsLoaderAtOnce) {
  // The loader is in the very first listing, with no port that looks like the watch. The reset and
  // both pauses then fall away, but the trial run with the help stays, hence two runs below.
  fakes.ports.script = {{{"/dev/ttyS0", "ttyS0"}, {"/dev/ttyACM1", "Bossa Program Port"}}};
  run_update();

  EXPECT_TRUE(holds(report.logged, "✅ Uhr ist bereits im Update-Modus: /dev/ttyACM1"));
  EXPECT_TRUE(fakes.reset.touches.empty());
  EXPECT_TRUE(fakes.clock.sleeps.empty());
  ASSERT_EQ(fakes.tool.runs.size(), 2u);
  EXPECT_EQ(fakes.tool.runs[1].at(3), "--port=/dev/ttyACM1");
  EXPECT_EQ(report.statuses.back(), "✅ Update erfolgreich!");
}

TEST_F(UpdateSequence, GivesTheToolItsLimits) {
  script_watch_and_loader(fakes.ports);
  // The three limits are, in this order, silence, the help's total time and the flash's total
  // time. Three different values expose a mix-up between them.
  run_update_sequence(report, fakes.platform(),
                      UpdateInputs{fakes.files, "KV526", {1500ms, 2500ms, 9000ms}});
  ASSERT_EQ(fakes.tool.limits.size(), 2u);
  EXPECT_EQ(fakes.tool.limits[0].silence_limit, 1500ms);
  EXPECT_EQ(fakes.tool.limits[1].silence_limit, 1500ms);
  EXPECT_EQ(fakes.tool.limits[0].time_limit, 2500ms);
  EXPECT_EQ(fakes.tool.limits[1].time_limit, 9000ms);
}

TEST_F(UpdateSequence, ShowsTheToolsOutputAsItArrives) {
  script_watch_and_loader(fakes.ports);
  fakes.tool.chunks = {"Erase flash\n", "Write\r[=   ] 3%", " (1/30 pages)\r\n", "Done"};
  std::vector<Lines> log_after_chunk;
  // Called after each chunk of the flash, not for the help's output: four chunks give four
  // snapshots. Each snapshot holds the lines logged after the command line so far.
  fakes.tool.after_chunk = [&] {
    const auto command = std::find(report.logged.begin(), report.logged.end(),
                                   "Befehl: bossac --port=/dev/ttyACM1 ...");
    log_after_chunk.emplace_back(command + 1, report.logged.end());
  };
  run_update();

  // A line shows once its end has been read; the rest of the output only when it has ended.
  EXPECT_EQ(log_after_chunk,
            (std::vector<Lines>{{"Erase flash"},
                                {"Erase flash", "Write"},
                                {"Erase flash", "Write", "[=   ] 3% (1/30 pages)"},
                                {"Erase flash", "Write", "[=   ] 3% (1/30 pages)"}}));
  EXPECT_TRUE(holds(report.logged, "Done"));
  EXPECT_EQ(report.statuses.back(), "✅ Update erfolgreich!");
}

TEST_F(UpdateSequence, KeepsTheWatchPortWhenOnlyItComesBack) {
  // The single listing repeats for ever, so the watch's port is there before and after the reset
  // and no loader shows up. The sequence then falls back to the port it already has.
  fakes.ports.script = {{{"/dev/ttyACM0", "Arduino Zero"}}};
  run_update();

  // At the start and every 0.5 s until the 8 s are over, that moment included.
  EXPECT_EQ(fakes.ports.calls, 18u);
  std::vector<std::chrono::milliseconds> sleeps{3000ms, 2000ms};
  sleeps.insert(sleeps.end(), 16, 500ms);
  EXPECT_EQ(fakes.clock.sleeps, sleeps);
  // 3 s countdown, 2 s pause and 8 s search add up to 13000 ms.
  EXPECT_EQ(fakes.tool.started_at.back(), 13000ms);
  ASSERT_FALSE(fakes.tool.runs.empty());
  EXPECT_EQ(fakes.tool.runs.back().at(3), "--port=/dev/ttyACM0");
  EXPECT_TRUE(holds(report.logged, "\n⚡ Starte Flashing auf /dev/ttyACM0..."));
  // The fallback must not be announced as a found update port. The colon matters, since the line
  // "Suche Update-Port..." is logged in this run too.
  for (const std::string& line : report.logged) {
    EXPECT_EQ(line.find("Update-Port:"), std::string::npos);
  }
  EXPECT_EQ(report.statuses.back(), "✅ Update erfolgreich!");
}

TEST_F(UpdateSequence, LeavesASecondBoardInItsLoaderAlone) {
  const PortInfo other_board{"/dev/ttyACM5", "Bossa Program Port"};
  // The other board is in its loader before the reset, so it cannot be the watch's loader. The
  // first look after the reset finds only that board and must go on searching; the second look
  // adds /dev/ttyACM1, which is new and is taken.
  fakes.ports.script = {{{"/dev/ttyACM0", "QV7 Zero Watch"}, other_board},
                        {other_board},
                        {other_board, {"/dev/ttyACM1", "BOSSA"}}};
  run_update();

  EXPECT_TRUE(holds(report.logged, "✅ Update-Port: /dev/ttyACM1"));
  ASSERT_EQ(fakes.tool.runs.size(), 2u);
  EXPECT_EQ(fakes.tool.runs[1].at(3), "--port=/dev/ttyACM1");
}

TEST_F(UpdateSequence, TouchesNoneOfTwoBoardsThatLookLikeTheWatch) {
  // Both "Arduino Zero" and "QV7 Zero Watch" pass for the watch. The sequence gives up before the
  // tool's help runs, and the message names the two ports in the order they were listed, without
  // the serial port between them.
  fakes.ports.script = {{{"/dev/ttyACM3", "Arduino Zero"},
                         {"/dev/ttyS0", "ttyS0"},
                         {"/dev/ttyACM0", "QV7 Zero Watch"}}};
  run_update();

  EXPECT_TRUE(fakes.reset.touches.empty());
  EXPECT_TRUE(fakes.tool.runs.empty());
  EXPECT_EQ(report.boxes,
            Lines{"error/Mehrere Geräte gefunden, die wie die Uhr aussehen:\n\n/dev/ttyACM3\n"
                  "/dev/ttyACM0\n\nBitte trennen Sie alle anderen Boards vom Computer, sodass nur "
                  "die Uhr angeschlossen ist, und starten Sie das Update erneut."});
  EXPECT_EQ(report.boxes_at_button_back, std::vector<std::size_t>{1});
}

TEST_F(UpdateSequence, FlashesTheLoaderThatTookTheWatchsNameAtOnce) {
  // The kernel gave the loader the watch's name again before the first look after the reset.
  fakes.ports.script = {{{"/dev/ttyACM0", "QV7 Zero Watch"}},
                        {{"/dev/ttyACM0", "QV7 BOSSA Loader"}}};
  run_update();

  EXPECT_TRUE(holds(report.logged, "✅ Update-Port: /dev/ttyACM0"));
  ASSERT_EQ(fakes.tool.runs.size(), 2u);
  EXPECT_EQ(fakes.tool.runs[1].at(3), "--port=/dev/ttyACM0");
  EXPECT_EQ(fakes.tool.started_at[1], 5000ms) << "it waited for another port";
  EXPECT_EQ(report.statuses.back(), "✅ Update erfolgreich!");
}

TEST_F(UpdateSequence, TheToolHoldsTheLockAndTheClaimedPort) {
  script_watch_and_loader(fakes.ports);
  // The tool's files and the lock each bring two descriptors. The numbers differ so that the
  // checks below can tell which ones were passed on.
  fakes.files.paths.inherited = {{40, 3}, {41, 4}};
  fakes.lock.for_tool = {{50, 5}, {51, 6}};
  std::vector<std::string> claimed_during_flash;
  fakes.tool.after_chunk = [&] { claimed_during_flash = fakes.lock.claimed; };
  fakes.tool.chunks = {"Erase flash\n"};
  // The success box waits for the user; the watch, back as the application, may take the
  // loader's device number meanwhile.
  std::vector<std::string> claimed_at_box{"none seen"};
  report.on_box = [&] { claimed_at_box = fakes.lock.claimed; };
  run_update();

  ASSERT_EQ(fakes.tool.limits.size(), 2u);
  // The help gets the 2 descriptors of the files; the flash gets those 2 followed by the 2 of the
  // lock, which is why the lock's are looked for at positions 2 and 3.
  EXPECT_EQ(fakes.tool.limits[0].inherited.size(), 2u) << "the help needs only the files";
  const std::vector<InheritedFile>& flash = fakes.tool.limits[1].inherited;
  ASSERT_EQ(flash.size(), 4u);
  EXPECT_EQ(flash[2].fd, 50);
  EXPECT_EQ(flash[3].fd, 51);
  EXPECT_EQ(claimed_during_flash, Lines{"/dev/ttyACM1"});
  EXPECT_TRUE(claimed_at_box.empty()) << "the claim outlived the tool's run";
  EXPECT_FALSE(fakes.lock.locked);
}

struct ClaimedCase {
  const char* name;
  std::vector<std::vector<PortInfo>> ports;
  // Whether the reset signal was tried, even if the claim turned it down.
  bool touched;
};

TEST(UpdateOnAClaimedPort, SaysAnotherUpdateRunsAndLeavesThePortToIt) {
  const std::vector<ClaimedCase> cases = {
      {"the watch in its loader, flashed by a tool whose program has gone",
       {{{"/dev/ttyACM0", "QV7 BOSSA Loader"}}},
       false},
      {"a loader that calls itself the watch: the touch meets the claim",
       {{{"/dev/ttyACM0", "QV7 Zero Watch"}}},
       true},
  };
  for (const ClaimedCase& c : cases) {
    SCOPED_TRACE(c.name);
    FakePlatform fakes;
    RecordingReporter report;
    fakes.ports.script = c.ports;
    // The claim is set both for the lock and for the reset signal, so one arrangement serves both
    // cases: the first meets it when it claims the port for flashing, the second already at the
    // reset.
    fakes.lock.claimed_elsewhere = {"/dev/ttyACM0"};
    fakes.reset.claimed = {"/dev/ttyACM0"};
    run_update(fakes, report);

    // The same words as when the lock itself is held elsewhere, without the "Fehler: " that other
    // errors carry.
    EXPECT_EQ(report.boxes, Lines{"error/" + std::string(kAnotherUpdateRuns)});
    EXPECT_EQ(fakes.tool.runs.size(), 1u) << "only the help may run";
    EXPECT_EQ(fakes.reset.touches.size(), c.touched ? 1u : 0u);
    EXPECT_TRUE(holds(report.logged, "⚠️  /dev/ttyACM0 wird von einem anderen Update benutzt"));
    EXPECT_EQ(report.boxes_at_button_back, std::vector<std::size_t>{1});
  }
}

// Logged once when the first 8 s have passed, the watch's port is gone and no loader has come. The
// 30 s count from the reset, not from the start of the search.
const std::string kWaitingLine = "Warte auf den Update-Port (bis zu 30 Sekunden nach dem Reset)...";

std::size_t count_of(const Lines& lines, const std::string& line) {
  return static_cast<std::size_t>(std::count(lines.begin(), lines.end(), line));
}

// Counts lines that mention the name anywhere, so a reworded hint is still counted and a second
// one is noticed.
long modem_manager_hints(const Lines& lines) {
  return std::count_if(lines.begin(), lines.end(), [](const std::string& line) {
    return line.find("ModemManager") != std::string::npos;
  });
}

struct LeftPortCase {
  const char* name;
  // What the watch's name lists from the first search on.
  std::vector<PortInfo> after_reset;
};

TEST(UpdateWithoutLoader, NeverFlashesThePortTheWatchLeftAndSaysTheUpdatePortWasNotFound) {
  const std::vector<LeftPortCase> cases = {
      {"the port has gone", {{"/dev/ttyS0", "ttyS0"}}},
      {"another device took its name", {{"/dev/ttyACM0", "Feather M0 (UF2)"}}},
  };
  for (const LeftPortCase& c : cases) {
    SCOPED_TRACE(c.name);
    FakePlatform fakes;
    RecordingReporter report;
    // The first listing lets the watch be found and reset; the second repeats for the whole
    // search. In neither case does the old port still carry the watch's name, so the fallback to
    // that port must not happen.
    fakes.ports.script = {{{"/dev/ttyACM0", "Arduino Zero"}}, c.after_reset};
    run_update(fakes, report);

    // An ASSERT ends the whole test, cases still to come included, whereas an EXPECT goes on with
    // the next check.
    ASSERT_EQ(fakes.tool.runs.size(), 1u) << "the tool ran on " << fakes.tool.runs.back().at(3);
    EXPECT_EQ(report.boxes, Lines{"error/" + std::string(kUpdatePortNotFound)});
    EXPECT_EQ(count_of(report.logged, kWaitingLine), 1u);
    // Looked every 0.5 s until 30 s after the reset, which came 3 s after the press.
    EXPECT_EQ(fakes.clock.elapsed(), 33000ms);
    // One look finds the watch. The search begins 2 s after the reset and runs for 28 s, which
    // gives looks 0 to 56, that is 57.
    EXPECT_EQ(fakes.ports.calls, 1u + 57u);
    EXPECT_EQ(report.statuses.back(), "Suche Update-Port...");
    EXPECT_EQ(report.boxes_at_button_back, std::vector<std::size_t>{1});
  }
}

struct LateLoaderCase {
  const char* name;
  // The search's enumeration (0 at its start, 2 s after the reset; then every 0.5 s) at which
  // the loader is listed first.
  std::size_t shows_at;
  bool flashed;
  bool told_waiting;
};

TEST(UpdateWithLateLoader, TakesALoaderUpTo30SecondsAfterTheResetOnceTheWatchHasGone) {
  const PortInfo watch{"/dev/ttyACM0", "Arduino Zero"};
  const PortInfo loader{"/dev/ttyACM1", "Bossa Program Port"};
  // Look n comes n * 0.5 s into the search. Number 16 is the last of the 8 s, so no waiting line
  // appears; number 56 is at 28 s, or 30 s after the reset, and still counts; number 57 would be
  // at 30.5 s and is never made.
  const std::vector<LateLoaderCase> cases = {
      {"within the 8 s", 15, true, false},
      {"at the end of the 8 s", 16, true, false},
      {"12 s late, as a driver installation makes it", 21, true, true},
      {"30 s after the reset", 56, true, true},
      {"later", 57, false, true},
  };
  for (const LateLoaderCase& c : cases) {
    SCOPED_TRACE(c.name);
    FakePlatform fakes;
    RecordingReporter report;
    fakes.ports.script = {{watch}};
    // Adds shows_at empty listings after the first one, so looks 0 to shows_at - 1 find nothing
    // and look number shows_at finds the loader.
    fakes.ports.script.insert(fakes.ports.script.end(), c.shows_at, {});
    fakes.ports.script.push_back({loader});
    run_update(fakes, report);

    EXPECT_EQ(count_of(report.logged, kWaitingLine), c.told_waiting ? 1u : 0u);
    // Only the case past the deadline comes here; its one run is the help.
    if (!c.flashed) {
      EXPECT_EQ(fakes.tool.runs.size(), 1u);
      EXPECT_EQ(report.boxes, Lines{"error/" + std::string(kUpdatePortNotFound)});
      continue;
    }
    EXPECT_TRUE(holds(report.logged, "✅ Update-Port: /dev/ttyACM1"));
    ASSERT_EQ(fakes.tool.runs.size(), 2u);
    EXPECT_EQ(fakes.tool.runs[1].at(3), "--port=/dev/ttyACM1");
    // The search starts at 5000 ms on the virtual clock. A loader first seen at look 21 is flashed
    // at 5000 + 21 * 500 = 15500 ms.
    EXPECT_EQ(fakes.tool.started_at[1], 5000ms + 500ms * static_cast<int>(c.shows_at));
    EXPECT_EQ(report.statuses.back(), "✅ Update erfolgreich!");
  }
}

const std::string kNoDevice = "No device found on /dev/ttyACM1\n";

struct AttemptCase {
  const char* name;
  // Results of the first flash runs, in order. Once they are used up, the fake's general chunks
  // and status apply, so one outcome that may be repeated followed by a success makes flash_runs
  // 2.
  std::vector<FakeToolRunner::Outcome> outcomes;
  // Runs of the flash, and whether the last one succeeded.
  std::size_t flash_runs;
  bool success;
};

TEST(UpdateFlashAttempts, RunTheToolAgainOnlyWhileItFailedBeforeTouchingTheFlash) {
  // Status 1 and no word of erasing or writing: the flash is still as it was, so another attempt
  // can do no harm.
  const FakeToolRunner::Outcome not_ready{{"\n", kNoDevice}, 1};
  // Here the tool did connect, but it failed with status 1 before the erase, so this too is
  // repeated.
  const FakeToolRunner::Outcome half_heard{
      {"Connected at 115200 baud\n", "\nSAM-BA operation failed\n"}, 1};
  // Signs of erasing, writing or progress rule out another attempt, even if "No device found"
  // follows them. So does an end by a signal, because output may have been lost. With status 0 the
  // run counts as a success whatever the text says. Five runs are the most.
  const std::vector<AttemptCase> cases = {
      {"the loader answers at the second attempt", {not_ready}, 2, true},
      {"the loader heard only part of the first exchange", {half_heard}, 2, true},
      {"the loader answers at the last attempt",
       {not_ready, half_heard, not_ready, not_ready},
       5,
       true},
      {"the loader never answers",
       {not_ready, not_ready, not_ready, not_ready, not_ready},
       5,
       false},
      {"no device after the erase began",
       {{{"Erase flash\n", "\nDone in 0.001 seconds\n", kNoDevice}, 1}},
       1,
       false},
      {"the erase began, in the debug output only", {{{"chipErase(addr=0x2000)\n"}, 1}}, 1, false},
      {"the write began", {{{"Write 64 bytes to flash (1 pages)\n"}, 1}}, 1, false},
      {"no loader after progress",
       {{{"\r[=  ] 3% (1/30 pages)\r", "\n" + kNoDevice}, 1}},
       1,
       false},
      {"verify failed",
       {{{"Write 64 bytes to flash (1 pages)\n", "\nVerify failed\nPage errors: 3\n"}, 2}},
       1,
       false},
      {"killed by a signal, its last words maybe lost",
       {{{"Connected at 921600 baud\n"}, -9}},
       1,
       false},
      {"success that mentions no device", {{{kNoDevice}, 0}}, 1, true},
  };
  for (const AttemptCase& c : cases) {
    SCOPED_TRACE(c.name);
    FakePlatform fakes;
    RecordingReporter report;
    script_watch_and_loader(fakes.ports);
    fakes.tool.outcomes = c.outcomes;
    fakes.tool.chunks = {"Done in 0.1 seconds\n"};
    fakes.tool.status = 0;
    // ModemManager runs in all cases, so whether the hint appears depends only on how the last
    // attempt ended.
    fakes.modem_manager.running = true;
    run_update(fakes, report);

    // The one extra run is the help, which is not repeated with the attempts.
    ASSERT_EQ(fakes.tool.runs.size(), 1 + c.flash_runs);
    // Run 0 is the help and run 1 the first flash, so the repeats start at 2. They use the same
    // arguments, and the fake tool takes no virtual time, which leaves exactly the 1 s pause
    // between two starts.
    for (std::size_t run = 2; run < fakes.tool.runs.size(); ++run) {
      EXPECT_EQ(fakes.tool.runs[run], fakes.tool.runs[1]);
      EXPECT_EQ(fakes.tool.started_at[run] - fakes.tool.started_at[run - 1], 1000ms);
    }
    EXPECT_EQ(count_of(report.logged, "Befehl: bossac --port=/dev/ttyACM1 ..."), c.flash_runs);
    // Attempt numbers start at 1 and the notice comes before a repeat: with two flash runs only
    // "Versuch 2 von 5" is logged, with one run none.
    for (std::size_t attempt = 2; attempt <= 5; ++attempt) {
      const std::string line = "\nDer Update-Port antwortet noch nicht: Versuch " +
                               std::to_string(attempt) + " von 5 in 1 Sekunde...";
      EXPECT_EQ(count_of(report.logged, line), attempt <= c.flash_runs ? 1u : 0u) << line;
    }
    const auto hints = modem_manager_hints(report.logged);
    // The hint goes by the last failure and not by whether it was repeated: the two cases that
    // fail after an erase or progress but end in "No device found" get it as well. An attempt that
    // is made good by a later one leaves no hint.
    const bool no_device_at_last =
        !c.success && c.outcomes.back().chunks.back().ends_with(kNoDevice);
    EXPECT_EQ(hints, no_device_at_last ? 1 : 0);
    ASSERT_EQ(report.boxes.size(), 1u);
    EXPECT_TRUE(
        report.boxes[0].starts_with(c.success ? "info/Erfolg/" : "error/Flashing fehlgeschlagen!"))
        << report.boxes[0];
  }
}

TEST_F(UpdateSequence, LogsEachAttemptsOutputBeforeTheNext) {
  script_watch_and_loader(fakes.ports);
  // The first line is split over two reads and must come out as "Erste". Both lines have to be in
  // the log before the notice about the second attempt, or the output would seem to belong to the
  // wrong run.
  fakes.tool.outcomes = {{{"Erst", "e\n", kNoDevice}, 1}};
  fakes.tool.chunks = {"Zweite\n"};
  run_update();

  const auto first = std::find(report.logged.begin(), report.logged.end(),
                               "Befehl: bossac --port=/dev/ttyACM1 ...");
  ASSERT_NE(first, report.logged.end());
  EXPECT_EQ(
      Lines(first, first + 6),
      (Lines{"Befehl: bossac --port=/dev/ttyACM1 ...", "Erste", "No device found on /dev/ttyACM1",
             "\nDer Update-Port antwortet noch nicht: Versuch 2 von 5 in 1 Sekunde...",
             "Befehl: bossac --port=/dev/ttyACM1 ...", "Zweite"}));
  // The loader's port is checked again before the second attempt and not just once after the
  // search.
  EXPECT_EQ(fakes.access.checked, (Lines{"/dev/ttyACM0", "/dev/ttyACM1", "/dev/ttyACM1"}));
}

TEST_F(UpdateSequence, FlashesNoneOfSeveralBoardsInTheirLoaders) {
  // Two loaders and no watch at the start: nothing tells which board is the watch, so neither is
  // flashed. The descriptions differ in case, and both still count as loaders.
  fakes.ports.script = {{{"/dev/ttyACM2", "BOSSA Program Port"},
                         {"/dev/ttyS0", "ttyS0"},
                         {"/dev/ttyACM1", "Bossa Program Port"}}};
  run_update();

  EXPECT_TRUE(fakes.tool.runs.empty());
  EXPECT_TRUE(fakes.reset.touches.empty());
  EXPECT_EQ(report.boxes,
            Lines{"error/Mehrere Geräte im Update-Modus gefunden:\n\n/dev/ttyACM2\n/dev/ttyACM1"
                  "\n\nBitte trennen Sie alle anderen Boards vom Computer, sodass nur die Uhr "
                  "angeschlossen ist, und starten Sie das Update erneut."});
  EXPECT_EQ(report.boxes_at_button_back, std::vector<std::size_t>{1});
}

TEST_F(UpdateSequence, GoesOnWhenTheResetSignalFails) {
  script_watch_and_loader(fakes.ports);
  // The fake reports this failure, yet the script still brings the loader at the next look. A
  // failed signal is therefore logged as a warning and the search goes on.
  fakes.reset.failure = "Keine Berechtigung für /dev/ttyACM0";
  run_update();

  const Lines& log = report.logged;
  const auto failure = std::find(log.begin(), log.end(),
                                 "⚠️  Reset-Fehler: Keine Berechtigung für /dev/ttyACM0");
  ASSERT_NE(failure, log.end());
  EXPECT_EQ(*std::prev(failure), "\n🔄 Führe Reset durch...");
  EXPECT_EQ(*std::next(failure), "Suche Update-Port...");
  EXPECT_FALSE(holds(log, "✅ Reset ausgelöst"));
  // The pause after the reset is kept even though the signal failed.
  EXPECT_EQ(fakes.clock.sleeps.at(1), 2000ms);
  EXPECT_EQ(report.statuses.back(), "✅ Update erfolgreich!");
  EXPECT_EQ(report.boxes_at_button_back, std::vector<std::size_t>{1});
}

struct FailureCase {
  const char* name;
  // Runs after the normal script has been set, so a case changes only what it needs and may
  // replace the script as a whole.
  std::function<void(FakePlatform&)> arrange;
  std::string message;
  // How many runs of the tool there were: its "--help" and the flash.
  std::size_t tool_runs;
  // Whether the watch was sent the reset signal.
  bool touched;
  // Whether the ports were looked at: a refusal comes before anything reaches the watch.
  bool ports_listed = true;
};

// The counts place each failure in the sequence. Lock and files come before the ports are listed;
// finding the watch and checking its port need no run of the tool; a bad help means one run and an
// untouched watch; the loader's search and check mean one run after the reset; the flash itself
// means two.
TEST(UpdateFailures, ReportEachFailureOnceAndGiveTheButtonBack) {
  const std::string watch_hint = port_permission_hint("/dev/ttyACM0");
  const std::string loader_hint = port_permission_hint("/dev/ttyACM1");
  const std::string stopped(kToolStoppedAnswering);
  const std::string too_long(kToolTookTooLong);
  const std::vector<FailureCase> cases = {
      {"no port names the watch or its loader",
       [](FakePlatform& f) {
         f.ports.script = {{{"/dev/ttyS0", "ttyS0"}, {"/dev/ttyACM0", "QV7 Serial"}}};
       },
       std::string(kWatchNotFound), 0, false},
      {"tool ends with status 1 once it has erased",
       [](FakePlatform& f) {
         // The erase line keeps this at one flash run. Status 1 with "No device found" and no such
         // line would be tried up to five times.
         f.tool.chunks = {"Erase flash\n"};
         f.tool.status = 1;
       },
       "Flashing fehlgeschlagen! (Code: 1)", 2, true},
      {"tool ends with status 2 once it has written",
       [](FakePlatform& f) {
         f.tool.chunks = {"Write 64 bytes to flash (1 pages)\n"};
         f.tool.status = 2;
       },
       "Flashing fehlgeschlagen! (Code: 2)", 2, true},
      {"tool killed by a signal", [](FakePlatform& f) { f.tool.status = -9; },
       "Flashing fehlgeschlagen! (Code: -9)", 2, true},
      {"ports cannot be enumerated",
       [](FakePlatform& f) {
         // Calls are counted from 1: the first finds the watch, the second is the first look for
         // the loader after the reset.
         f.ports.fail_at_call = 1;
         f.ports.failure = "Ports lassen sich nicht auflisten";
       },
       "Fehler: Ports lassen sich nicht auflisten", 0, false},
      {"ports fail during the loader search",
       [](FakePlatform& f) {
         f.ports.fail_at_call = 2;
         f.ports.failure = "USB getrennt";
       },
       "Fehler: USB getrennt", 1, true},
      {"tool cannot be started",
       [](FakePlatform& f) { f.tool.failure = "bossac lässt sich nicht starten"; },
       "Fehler: bossac lässt sich nicht starten", 1, false},
      {"the user may not open the watch's port",
       [&](FakePlatform& f) {
         f.access.denied = {"/dev/ttyACM0"};
         f.access.problem = watch_hint;
       },
       "Fehler: " + watch_hint, 0, false},
      {"the user may not open the loader's port",
       [&](FakePlatform& f) {
         f.access.denied = {"/dev/ttyACM1"};
         f.access.problem = loader_hint;
       },
       "Fehler: " + loader_hint, 1, true},
      {"the tool hangs on its help", [](FakePlatform& f) { f.tool.silent_at_run = 0; },
       std::string(kToolProbeHung), 1, false},
      {"the tool falls silent while it flashes", [](FakePlatform& f) { f.tool.silent_at_run = 1; },
       stopped, 2, true},
      {"the tool takes too long over its help", [](FakePlatform& f) { f.tool.too_slow_at_run = 0; },
       std::string(kToolProbeHung), 1, false},
      {"the tool cannot load its libraries",
       [](FakePlatform& f) {
         f.tool.help_text =
             "bossac: error while loading shared libraries: libreadline.so.8: cannot open "
             "shared object file\n";
         f.tool.help_status = 127;
       },
       "Das Flash-Tool lässt sich nicht ausführen (Code: 127). Die Uhr wurde nicht verändert."
       "\n\nDas Flash-Tool meldet:\nbossac: error while loading shared libraries: "
       "libreadline.so.8: cannot open shared object file\n\nBitte installieren Sie das Programm "
       "neu.",
       1, false},
      {"the tool crashes after its help",
       [](FakePlatform& f) {
         // The text is a fitting help, so it is the status that gets the tool refused. The message
         // shows the text without its leading blanks and its final line end.
         f.tool.help_text = "  -U, --usb-port[=BOOL] force serial port detection\n";
         f.tool.help_status = -11;
       },
       "Das Flash-Tool lässt sich nicht ausführen (Code: -11). Die Uhr wurde nicht verändert."
       "\n\nDas Flash-Tool meldet:\n-U, --usb-port[=BOOL] force serial port detection\n\nBitte "
       "installieren Sie das Programm neu.",
       1, false},
      {"the tool answers its help as bossac never does",
       [](FakePlatform& f) { f.tool.help_text = ""; },
       "Das Flash-Tool lässt sich nicht ausführen (Code: 1). Die Uhr wurde nicht verändert."
       "\n\nDas Flash-Tool meldet:\n(keine Ausgabe)\n\nBitte installieren Sie das Programm neu.",
       1, false},
      {"the tool takes too long to flash", [](FakePlatform& f) { f.tool.too_slow_at_run = 1; },
       too_long, 2, true},
      {"another update holds the lock", [](FakePlatform& f) { f.lock.held_elsewhere = true; },
       std::string(kAnotherUpdateRuns), 0, false, false},
      {"the lock cannot be taken",
       [](FakePlatform& f) { f.lock.failure = "update.lock lässt sich nicht öffnen"; },
       "Fehler: update.lock lässt sich nicht öffnen", 0, false, false},
      {"the firmware cannot be made right",
       [](FakePlatform& f) { f.files.failure = "Firmware nicht gefunden!"; },
       "Firmware nicht gefunden!", 0, false, false},
      {"the tool cannot be made right",
       [](FakePlatform& f) { f.files.failure = "Flash-Tool nicht gefunden!"; },
       "Flash-Tool nicht gefunden!", 0, false, false},
  };
  for (const FailureCase& c : cases) {
    SCOPED_TRACE(c.name);
    FakePlatform fakes;
    RecordingReporter report;
    script_watch_and_loader(fakes.ports);
    c.arrange(fakes);
    run_update(fakes, report);

    EXPECT_EQ(report.boxes, Lines{"error/" + c.message});
    EXPECT_EQ(report.boxes_at_button_back, std::vector<std::size_t>{1});
    EXPECT_FALSE(holds(report.logged, "✅ SOFTWAREUPDATE ERFOLGREICH!"));
    EXPECT_EQ(fakes.tool.runs.size(), c.tool_runs);
    EXPECT_EQ(fakes.reset.touches.size(), c.touched ? 1u : 0u);
    if (!c.ports_listed) {
      EXPECT_EQ(fakes.ports.calls, 0u);
    }
    // Holds for the cases that fail before the lock is taken as well as for those that have to let
    // it go again.
    EXPECT_FALSE(fakes.lock.locked);
  }
}

struct HintCase {
  const char* name;
  std::vector<std::string> chunks;
  int status;
  bool modem_manager_running;
  bool rule_installed;
  bool hint;
};

TEST(UpdateFailures, HintAtModemManagerOnlyWhenItRunsUnruledAndNoLoaderAnswered) {
  const std::string no_device = "No device found on /dev/ttyACM1\n";
  const std::vector<HintCase> cases = {
      {"no loader answered, ModemManager runs, no rule", {no_device}, 1, true, false, true},
      {"the tool's words split across two reads",
       {"\nNo dev", "ice found on x\n"},
       1,
       true,
       false,
       true},
      {"the rule is installed", {no_device}, 1, true, true, false},
      {"ModemManager does not run", {no_device}, 1, false, false, false},
      {"another failure", {"\nSAM-BA operation failed\n"}, 1, true, false, false},
      {"verify failed", {"\nVerify failed\nPage errors: 3\n"}, 2, true, false, false},
      {"success", {"Done in 1.0 seconds\n"}, 0, true, false, false},
  };
  for (const HintCase& c : cases) {
    SCOPED_TRACE(c.name);
    FakePlatform fakes;
    RecordingReporter report;
    script_watch_and_loader(fakes.ports);
    // These chunks and the status serve each flash run. With "No device found" and status 1 the
    // tool is therefore tried again, and the hint must still appear just once.
    fakes.tool.chunks = c.chunks;
    fakes.tool.status = c.status;
    fakes.modem_manager.running = c.modem_manager_running;
    fakes.modem_manager.rule_installed = c.rule_installed;
    run_update(fakes, report);

    const auto hints = modem_manager_hints(report.logged);
    EXPECT_EQ(hints, c.hint ? 1 : 0);
    if (!c.hint) continue;
    // The last line before the error box, naming the package and its rule.
    const std::string& hint = report.logged.back();
    EXPECT_TRUE(hint.starts_with("Hinweis: Der ModemManager läuft")) << hint;
    EXPECT_NE(hint.find("Paket zarnu-updater"), std::string::npos) << hint;
    EXPECT_NE(hint.find("70-zarnu-updater.rules"), std::string::npos) << hint;
    EXPECT_EQ(report.boxes, Lines{"error/Flashing fehlgeschlagen! (Code: 1)"});
  }
}

}  // namespace
}  // namespace zarnu::update_test
