// The flash tool's run with real child processes: a scripted stand-in for bossac, run through the
// real process runner, its output shown in the real window.
#include <algorithm>
#include <string>
#include <vector>

#include "tests/support/fake_tool.hpp"
#include "tests/update/update_fixture.hpp"
#include "update/messages.hpp"

namespace zarnu::update_test {
namespace {

using Lines = std::vector<std::string>;

constexpr const char* kSuccessLine = "✅ SOFTWAREUPDATE ERFOLGREICH!";

// The fake tool's action that writes text to standard output.
std::string out(std::string_view text) { return "out " + test_support::hex(text); }
using test_support::hex;

class FlashToolProcess : public UpdateFixture {
 protected:
  FlashToolProcess() : UpdateFixture(/*real_tool=*/true) {}

  void SetUp() override {
    UpdateFixture::SetUp();
    ports.script = {{{"/dev/ttyACM0", "Arduino Zero"}}, {{"/dev/ttyACM1", "BOSSA"}}};
    app->bossac_path = FAKE_BOSSAC;
  }

  // Runs the update with the stand-in following the actions of script; returns the lines the
  // tool printed.
  Lines run_tool(const std::vector<std::string>& script) {
    std::string actions;
    for (const std::string& action : script) actions += action + "\n";
    app->firmware_file = write_file("firmware.bin", actions);
    run_update();
    const Lines log = update_log();
    const auto command =
        std::find(log.begin(), log.end(), "Befehl: bossac --port=/dev/ttyACM1 ...");
    if (command == log.end()) return {};
    const auto report = std::find_if(command, log.end(), [](const std::string& line) {
      return line == kSuccessLine || line.rfind("❌ FEHLER: ", 0) == 0;
    });
    if (report == log.end()) return Lines(command + 1, log.end());
    // The report begins with an empty line; the success report has a rule before its line.
    return Lines(command + 1, report - (*report == kSuccessLine ? 2 : 1));
  }

  // The progress values after the 70 of the flashing phase, up to the result.
  std::vector<double> tool_progress() {
    std::vector<double> values;
    const std::vector<double> all = progress_values();
    const auto flashing = std::find(all.begin(), all.end(), 70.0);
    if (flashing != all.end()) values.assign(flashing + 1, all.end() - 1);
    return values;
  }
};

TEST_F(FlashToolProcess, ShowsEveryLineAndDrawingAsItArrives) {
  const Lines lines =
      run_tool({out("Write 64 bytes to flash (1 pages)\n"), "sleep 30",
                out("\r[=   ] 3% (1/30 pages)"), "sleep 30", out("\r[==  ] 6% (2/30 pages)"),
                "sleep 30", out("\r[    ] 0% (0/30 pages)\n"), out("Verify done\r"), "sleep 50",
                out("\nDone in 0.1 seconds\n"), "err " + hex("\nWarnung auf stderr\n")});
  EXPECT_EQ(lines, (Lines{"Write 64 bytes to flash (1 pages)", "", "[=   ] 3% (1/30 pages)",
                          "[==  ] 6% (2/30 pages)", "[    ] 0% (0/30 pages)", "Verify done",
                          "Done in 0.1 seconds", "", "Warnung auf stderr"}));
  EXPECT_EQ(tool_progress(), (std::vector<double>{70.75, 71.5, 70}));
  EXPECT_EQ(statuses().back(), "✅ Update erfolgreich!");
}

TEST_F(FlashToolProcess, RepairsInvalidTextPerLine) {
  const Lines lines =
      run_tool({out("caf\xC3"), "sleep 30", out(std::string("\xA9 \xFF\x00 end\n", 9))});
  EXPECT_EQ(lines, (Lines{"café \xEF\xBF\xBD\xEF\xBF\xBD end"}));
  EXPECT_EQ(statuses().back(), "✅ Update erfolgreich!");
}

TEST_F(FlashToolProcess, ShowsAMegabyteLineWithoutLineEnd) {
  const Lines lines = run_tool({out("start\n"), "line 1048576"});
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[0], "start");
  // The log holds it in pieces of a thousand characters, every byte in its place.
  std::string shown;
  for (auto piece = lines.begin() + 1; piece != lines.end(); ++piece) shown += *piece;
  EXPECT_EQ(shown, std::string(1048576, 'x'));
  EXPECT_EQ(lines[1].size(), 1000u);
  EXPECT_EQ(statuses().back(), "✅ Update erfolgreich!");
}

TEST_F(FlashToolProcess, PassesTheExitStatusOn) {
  struct Case {
    std::vector<std::string> script;
    std::string box_kind;
    std::string box_text;
  };
  const std::vector<Case> cases = {
      {{"exit 0"},
       "info",
       "✅ Softwareupdate erfolgreich!\n\nVersion: " + app->version_name +
           "\n\nDie zarnu DED-Evuri startet neu.\nSie können die Uhr jetzt vom Kabel trennen."},
      {{out("No device found on /dev/ttyACM1\n"), "exit 1"},
       "error",
       "Flashing fehlgeschlagen! (Code: 1)"},
      {{out("Verify failed\n"), "exit 2"}, "error", "Flashing fehlgeschlagen! (Code: 2)"},
      {{out("writing\r"), "kill 9"}, "error", "Flashing fehlgeschlagen! (Code: -9)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script.front());
    dialogs.shown.clear();
    ports.calls = 0;
    run_tool(c.script);
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].kind, c.box_kind);
    EXPECT_EQ(dialogs.shown[0].text, c.box_text);
  }
}

// A tool that prints a dot now and then is never silent, yet its time runs out.
TEST_F(FlashToolProcess, StopsAToolThatTakesTooLong) {
  app->tool_limits.flash = 1s;
  run_tool({"drip 100"});
  ASSERT_EQ(dialogs.shown.size(), 1u);
  EXPECT_EQ(dialogs.shown[0].kind, "error");
  EXPECT_EQ(dialogs.shown[0].text, kToolTookTooLong);
  EXPECT_EQ(button_state(), "normal");
  // The drops came without a line end: they are in the log all the same, before the failure.
  const std::vector<std::string> log = update_log();
  EXPECT_TRUE(std::any_of(log.begin(), log.end(), [](const std::string& line) {
    return !line.empty() && line.find_first_not_of('.') == std::string::npos;
  })) << "no line of drops in the log";
}

TEST_F(FlashToolProcess, ReportsAToolThatIsGone) {
  app->bossac_path = write_file("bossac", "");
  const std::string bossac = *app->bossac_path;
  reset.on_touch = [bossac] { std::filesystem::remove(bossac); };
  run_tool({"exit 0"});
  ASSERT_EQ(dialogs.shown.size(), 1u);
  EXPECT_EQ(dialogs.shown[0].kind, "error");
  EXPECT_EQ(dialogs.shown[0].text.rfind("Fehler: ", 0), 0u) << dialogs.shown[0].text;
  EXPECT_EQ(update_log().back(), "❌ FEHLER: " + dialogs.shown[0].text);
  EXPECT_EQ(button_state(), "normal");
}

}  // namespace
}  // namespace zarnu::update_test
