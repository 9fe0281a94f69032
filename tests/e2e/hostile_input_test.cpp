// Hostile input through the whole program in the real window: odd port names and descriptions
// from the simulated watch flashed with the real bossac, a tool that prints what no bossac does,
// and ports that vanish. Every case must end in one of the program's own texts, with the window
// still answering, the button back, and nothing written outside the program's private directory.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/app.hpp"
#include "demo/demo_platform.hpp"
#include "tests/support/fake_tool.hpp"
#include "tests/support/press_start.hpp"
#include "tests/support/startup_parts.hpp"
#include "tests/support/temp_dir.hpp"
#include "tests/support/variable_trace.hpp"
#include "tests/support/watch_sim_process.hpp"
#include "text/text.hpp"
#include "update/messages.hpp"

namespace zarnu {

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using test_support::hex;
using test_support::RecordingDialogs;
using test_support::WatchSimProcess;

const std::string kSuccessBox =
    "✅ Softwareupdate erfolgreich!\n\nVersion: Unbekannt\n\nDie zarnu DED-Evuri startet neu.\n"
    "Sie können die Uhr jetzt vom Kabel trennen.";
const std::string kTclSpecials = "[exec touch pwned] $env(HOME) {x} \"q\" \\ ;";
const std::string kTooLongForABar(400, '9');

// While it lives: a new empty directory is the working directory, TMPDIR and HOME, so whatever
// the program or its tool writes shows up there.
class EmptyWorkspace {
 public:
  EmptyWorkspace() : saved_cwd_(fs::current_path()) {
    for (const char* name : {"TMPDIR", "HOME"}) {
      const char* value = ::getenv(name);
      saved_.push_back({name, value ? std::optional<std::string>(value) : std::nullopt});
      ::setenv(name, dir_.path().c_str(), 1);
    }
    fs::current_path(dir_.path());
  }
  ~EmptyWorkspace() {
    fs::current_path(saved_cwd_);
    for (const auto& [name, value] : saved_) {
      value ? ::setenv(name, value->c_str(), 1) : ::unsetenv(name);
    }
  }

  // Everything in the workspace but the program's private directory and what lies in it.
  std::vector<std::string> foreign_entries() const {
    const fs::path private_dir = dir_.path() / ("zarnu-updater-" + std::to_string(::getuid()));
    std::vector<std::string> entries;
    for (const auto& entry : fs::directory_iterator(dir_.path())) {
      if (entry.path() != private_dir) entries.push_back(entry.path().filename().string());
    }
    return entries;
  }

 private:
  test_support::TempDir dir_{"hostile-input"};
  fs::path saved_cwd_;
  std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
};

struct Case {
  const char* name;
  std::vector<std::string> watch_options = {};
  // Script of the stand-in for bossac (tests/support/fake_tool.cpp); empty: Debian's bossac.
  std::string tool_script = {};
  // The watch is unplugged for good at its first event of this kind; empty: never.
  std::string unplug_at = {};
  // The one box that may end the update: any of these texts.
  std::vector<std::string> boxes = {};
  // Texts that the log must show as they are, after "<links>/" is replaced by the watch's link
  // directory; they are compared after the same repair of invalid UTF-8 the program makes.
  std::vector<std::string> in_log = {};
  // Progress values that must come in this order.
  std::vector<double> progress = {};
};

std::string with_links(std::string text, const fs::path& links) {
  const std::string marker = "<links>/";
  for (std::size_t at; (at = text.find(marker)) != std::string::npos;) {
    text.replace(at, marker.size(), (links / "").string());
  }
  return text;
}

bool in_order(const std::vector<double>& values, const std::vector<double>& wanted) {
  auto next = values.begin();
  for (const double value : wanted) {
    next = std::find(next, values.end(), value);
    if (next == values.end()) return false;
    ++next;
  }
  return true;
}

// Names the case in the test's name and in messages.
void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

class HostileInput : public ::testing::TestWithParam<Case> {};

TEST_P(HostileInput, EndsInOneOfTheProgramsTextsWithTheButtonBack) {
  const Case& c = GetParam();
  WatchSimProcess watch(c.watch_options);
  const fs::path links = watch.ports_file().parent_path() / "links";
  const fs::path script = watch.ports_file().parent_path() / "tool-script";
  std::ofstream(script, std::ios::binary) << c.tool_script;

  const test_support::TempDir lock_place("hostile-lock");
  EmptyWorkspace workspace;
  tk::Interp& interp = test_support::tk_interp();
  test_support::clear_window(interp);
  DemoPlatform platform(watch.ports_file(), [&] { return lock_place.path(); });
  RecordingDialogs dialogs;
  test_support::StartupParts parts;
  KV510FlasherGUI app(interp, platform.platform(), dialogs, parts.carried, parts.pictures);
  app.firmware_file = c.tool_script.empty() ? SAMPLE_FIRMWARE_BIN : script.string();
  app.bossac_path = c.tool_script.empty() ? BOSSAC_EXE : FAKE_BOSSAC;
  test_support::VariableTrace progress(interp, KV510FlasherGUI::progress);

  bool unplugged = false;
  const auto unplug_on_event = [&] {
    if (c.unplug_at.empty() || unplugged) return;
    const std::string event = watch.next_event(2ms);
    if (!event.starts_with(c.unplug_at)) return;
    watch.stop();
    unplugged = true;
  };
  ASSERT_TRUE(test_support::press_start_and_wait(app, dialogs, 120s, unplug_on_event))
      << "the update did not end";

  ASSERT_EQ(dialogs.shown.size(), 1u);
  EXPECT_NE(std::find(c.boxes.begin(), c.boxes.end(), dialogs.shown[0].text), c.boxes.end())
      << dialogs.shown[0].text;
  const bool success = dialogs.shown[0].kind == "info";
  EXPECT_EQ(interp.get_var(app.status_text), success ? "✅ Update erfolgreich!" : "❌ Fehler");
  EXPECT_EQ(interp.call({app.start_btn(), "cget", "-state"}), "normal");
  EXPECT_EQ(interp.call({app.start_btn(), "cget", "-text"}), "🚀 Update starten\n(Unbekannt)");
  const std::string log = interp.call({app.log_text(), "get", "1.0", "end-1c"});
  for (const std::string& text : c.in_log) {
    EXPECT_NE(log.find(text::to_valid_utf8(with_links(text, links))), std::string::npos)
        << "not in the log: " << text;
  }
  EXPECT_TRUE(in_order(progress.numbers(), c.progress));
  EXPECT_EQ(workspace.foreign_entries(), std::vector<std::string>{});
}

const std::string kLong(60000, 'z');

INSTANTIATE_TEST_SUITE_P(
    , HostileInput,
    ::testing::Values(
        Case{
            .name = "TclSpecialCharacters",
            .watch_options = {"--app-name", kTclSpecials, "--app-description",
                              "Arduino Zero " + kTclSpecials, "--loader-name", "$argv0 [pwd]",
                              "--loader-description", "bossa {*}[glob *]"},
            .boxes = {kSuccessBox},
            .in_log = {"✅ Gefunden: <links>/" + kTclSpecials, "✅ Update-Port: <links>/$argv0 [pwd]",
                       "Befehl: bossac --port=<links>/$argv0 [pwd] ..."}},
        Case{.name = "BlanksAndNonAscii",
             .watch_options = {"--app-name", "Uhr am Kabel \xC3\xBC\xE2\x9C\x85",
                               "--app-description", "Arduino Z\xC3\xA9ro \xF0\x9F\x94\xA7",
                               "--loader-name", "L\xC3\xB6ser  2"},
             .boxes = {kSuccessBox},
             .in_log = {"✅ Gefunden: <links>/Uhr am Kabel ü✅", "✅ Update-Port: <links>/Löser  2"}},
        Case{.name = "InvalidUtf8",
             .watch_options = {"--app-name", "app\xFF\xC0\x80", "--app-description",
                               "\xFE Zero \xED\xA0\x80", "--loader-name", "loader\xE2\x9C",
                               "--loader-description", "bossa\xFF"},
             .boxes = {kSuccessBox},
             .in_log = {"✅ Gefunden: <links>/app\xFF\xC0\x80",
                        "✅ Update-Port: <links>/loader\xE2\x9C"}},
        Case{.name = "VeryLongNamesAndDescriptions",
             .watch_options = {"--app-name", std::string(250, 'a'), "--app-description",
                               "Zero " + kLong, "--loader-name", std::string(250, 'b'),
                               "--loader-description", kLong + " BOSSA"},
             .boxes = {kSuccessBox},
             .in_log = {"✅ Gefunden: <links>/" + std::string(250, 'a'),
                        "✅ Update-Port: <links>/" + std::string(250, 'b')}},
        Case{.name = "MegabytesWithoutALineEnd",
             .tool_script = "out " + hex("start\n") + "\nline 8388608\nexit 0\n",
             .boxes = {kSuccessBox},
             .in_log = {"start\n" + std::string(1000, 'x') + "\n" + std::string(1000, 'x')}},
        Case{.name = "NulBytesAndPerCentSignsInOddPlaces",
             .tool_script = "out " +
                            hex(std::string("\0\0 12%\0 (1/8 pages)\r%\r%%%\r -%\r 50 %\0\r\n%3%\n",
                                            42)) +
                            "\nout " +
                            hex(std::string("\0%\0"
                                            "50%\r100%\n",
                                            12)) +
                            "\nexit 3\n",
             .boxes = {"Flashing fehlgeschlagen! (Code: 3)"},
             .in_log = {"\xEF\xBF\xBD\xEF\xBF\xBD 12%\xEF\xBF\xBD (1/8 pages)\n%\n%%%\n-%\n"
                        "50 %\xEF\xBF\xBD\n%3%\n\xEF\xBF\xBD%\xEF\xBF\xBD"
                        "50%\n100%\n"},
             .progress = {73, 82.5, 95, 0}},
        Case{.name = "ANumberTooLongForAnyBar",
             .tool_script = "out " + hex("\r[===] " + kTooLongForABar + "% (1/1 pages)\r\n") +
                            "\nexit 0\n",
             .boxes = {kSuccessBox},
             .in_log = {"[===] " + kTooLongForABar + "% (1/1 pages)"},
             .progress = {HUGE_VAL, 100}},
        Case{.name = "TheWatchVanishesAtTheReset",
             .unplug_at = "TOUCH",
             .boxes = {std::string(kUpdatePortNotFound)},
             .in_log = {"Suche Update-Port...\nWarte auf den Update-Port"}},
        // Whether the search saw the loader in its moment decides which of the two ends it.
        Case{.name = "TheLoaderVanishesAsSoonAsItShows",
             .unplug_at = "LOADER",
             .boxes = {"Flashing fehlgeschlagen! (Code: 1)", std::string(kUpdatePortNotFound)},
             .in_log = {"Suche Update-Port..."}}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace

}  // namespace zarnu
