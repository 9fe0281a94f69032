// Whole updates in the real window: the real bossac, the real reset signal and the real tool
// runner against the simulated watch, whose ports the program learns from the simulator's file.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <sstream>
#include <thread>

#include "app/app.hpp"
#include "demo/demo_platform.hpp"
#include "payload/base64.hpp"
#include "payload/carried_files.hpp"
#include "platform/temp_directory.hpp"
#include "tests/e2e/demo_process.hpp"
#include "tests/support/files.hpp"
#include "tests/support/press_start.hpp"
#include "tests/support/startup_parts.hpp"
#include "tests/support/temp_dir.hpp"
#include "tests/support/variable_trace.hpp"
#include "tests/support/watch_sim_process.hpp"
#include "update/messages.hpp"

namespace zarnu {

namespace {

using namespace std::chrono_literals;
using test_support::read_file;
using test_support::RecordingDialogs;
using test_support::WatchSimProcess;

constexpr std::size_t kLoaderSize = 0x2000;

class UpdateEndToEnd : public ::testing::Test {
 protected:
  struct Result {
    std::string status;
    double progress;
    std::string log;
    std::vector<RecordingDialogs::Box> boxes;
    std::chrono::steady_clock::duration press_to_flash;
    // The flash tool's last run: its arguments, and when it ended.
    std::vector<std::string> flash_argv;
    std::chrono::steady_clock::time_point ended;
  };

  // Presses start and runs the window until the update has ended and the button is back.
  Result run_update(const std::filesystem::path& ports_file) {
    tk::Interp& interp = test_support::tk_interp();
    test_support::clear_window(interp);
    DemoPlatform platform(ports_file, [this] { return lock_dir_.path(); });
    RecordingDialogs dialogs;
    test_support::StartupParts parts;
    KV510FlasherGUI app(interp, platform.platform(), dialogs, carried ? *carried : parts.carried,
                        parts.pictures);
    app.firmware_file = SAMPLE_FIRMWARE_BIN;
    app.bossac_path = bossac;
    app.tool_limits.silence = silence_limit;
    if (before_press) before_press(app);
    test_support::VariableTrace trace(interp, KV510FlasherGUI::progress);
    const auto pressed = std::chrono::steady_clock::now();
    EXPECT_TRUE(test_support::press_start_and_wait(app, dialogs, 90s)) << "the update did not end";
    Result result{interp.get_var(app.status_text),
                  std::stod(interp.get_var(app.progress)),
                  interp.call({app.log_text(), "get", "1.0", "end-1c"}),
                  dialogs.shown,
                  {},
                  {},
                  std::chrono::steady_clock::now()};
    const std::vector<RecordingToolRunner::Run> runs = platform.tool.runs();
    // The flash itself, after the "--help" that comes before the watch is touched.
    if (runs.size() == 2) result.press_to_flash = runs.back().start - pressed;
    if (!runs.empty()) result.flash_argv = runs.back().argv;
    progress_values = trace.numbers();
    return result;
  }

  // The events of the simulator up to its next of kind, that one included.
  static std::vector<std::string> events_until(WatchSimProcess& watch, std::string_view kind) {
    std::vector<std::string> events;
    for (std::string event = watch.next_event(); !event.empty(); event = watch.next_event()) {
      events.push_back(event);
      if (event.starts_with(kind)) break;
    }
    return events;
  }

  std::string bossac = BOSSAC_EXE;
  std::chrono::milliseconds silence_limit = ToolTimeLimits{}.silence;
  std::function<void(KV510FlasherGUI&)> before_press;
  // The carried files of a build of the test's own; none: the test executable's.
  std::unique_ptr<CarriedFiles> carried;
  std::vector<double> progress_values;
  test_support::TempDir lock_dir_{"e2e-lock"};
};

TEST_F(UpdateEndToEnd, WritesTheFirmwareBehindTheLoaderAndReportsSuccess) {
  WatchSimProcess watch;
  const std::string watch_port = watch.wait_for("APP");
  const Result result = run_update(watch.ports_file());
  // The loader came back under the watch's own name, as Linux names it, and was taken at once.
  EXPECT_EQ(watch.wait_for("LOADER"), watch_port);
  EXPECT_NE(result.log.find("✅ Update-Port: " + watch_port + "\n"), std::string::npos)
      << result.log;
  const std::string firmware = read_file(SAMPLE_FIRMWARE_BIN);
  ASSERT_FALSE(watch.wait_for("RESET", 10s).empty());
  watch.stop();
  const std::string flash = read_file(watch.dump_file());

  EXPECT_EQ(result.status, "✅ Update erfolgreich!");
  EXPECT_EQ(result.progress, 100);
  EXPECT_NE(result.log.find("==================================================\n"
                            "✅ SOFTWAREUPDATE ERFOLGREICH!\n"
                            "==================================================\n"
                            "\nDie Uhr startet neu...\n"
                            "Sie können die Uhr jetzt vom Kabel trennen.\n"),
            std::string::npos)
      << result.log;
  ASSERT_EQ(result.boxes.size(), 1u);
  EXPECT_EQ(result.boxes[0].kind, "info");
  EXPECT_EQ(result.boxes[0].title, "Erfolg");
  ASSERT_GE(flash.size(), kLoaderSize + firmware.size());
  EXPECT_TRUE(flash.compare(kLoaderSize, firmware.size(), firmware) == 0)
      << "the flash from 0x2000 does not hold the firmware";
  // The bar followed the tool's own drawings, from 70 up to 95, before the final 100.
  const auto drawn = std::count_if(progress_values.begin(), progress_values.end(),
                                   [](double v) { return v > 70 && v < 95; });
  EXPECT_GT(drawn, 100);
  EXPECT_NE(std::find(progress_values.begin(), progress_values.end(), 95.0), progress_values.end());
  EXPECT_GE(result.press_to_flash, 5s);
}

TEST_F(UpdateEndToEnd, OneCorruptedByteFailsTheVerify) {
  WatchSimProcess watch({"--corrupt-write"});
  const Result result = run_update(watch.ports_file());
  EXPECT_EQ(result.status, "❌ Fehler");
  EXPECT_EQ(result.progress, 0);
  ASSERT_EQ(result.boxes.size(), 1u);
  EXPECT_EQ(result.boxes[0].title, "Fehler");
  EXPECT_EQ(result.boxes[0].text, "Flashing fehlgeschlagen! (Code: 2)");
  EXPECT_NE(result.log.find("Verify failed"), std::string::npos);
}

TEST_F(UpdateEndToEnd, NoWatchIsReportedAsNotFound) {
  const test_support::TempDir empty("e2e-no-ports");
  const Result result = run_update(empty.path() / "ports");
  ASSERT_EQ(result.boxes.size(), 1u);
  EXPECT_EQ(result.boxes[0].text, kWatchNotFound);
  EXPECT_EQ(result.status, "❌ Fehler");
}

TEST_F(UpdateEndToEnd, ALoaderThatFallsSilentFailsTheFlash) {
  WatchSimProcess watch({"--silent-after", "200"});
  const Result result = run_update(watch.ports_file());
  ASSERT_EQ(result.boxes.size(), 1u);
  EXPECT_EQ(result.boxes[0].text, "Flashing fehlgeschlagen! (Code: 1)");
  EXPECT_NE(result.log.find("SAM-BA operation failed"), std::string::npos) << result.log;
  EXPECT_EQ(result.status, "❌ Fehler");
}

TEST_F(UpdateEndToEnd, AToolThatCannotRunLeavesTheWatchUntouched) {
  WatchSimProcess watch;
  // As from a temp directory mounted noexec: the tool is there but cannot be started.
  const test_support::TempDir dir("e2e-no-exec");
  bossac = (dir.path() / "bossac.exe").string();
  std::filesystem::copy_file(BOSSAC_EXE, bossac);
  std::filesystem::permissions(
      bossac, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  const Result result = run_update(watch.ports_file());
  ASSERT_EQ(result.boxes.size(), 1u);
  EXPECT_TRUE(result.boxes[0].text.starts_with("Fehler: " + bossac + " lässt sich nicht starten"))
      << result.boxes[0].text;
  EXPECT_EQ(watch.wait_for("TOUCH", 1s), "") << "the watch was sent into its loader";
}

TEST_F(UpdateEndToEnd, AToolThatFailsItsHelpLeavesTheWatchUntouched) {
  WatchSimProcess watch;
  const test_support::TempDir dir("e2e-broken-tool");
  bossac = (dir.path() / "bossac.exe").string();
  // As a tool built for another system's libraries: it says so and ends with 127.
  test_support::write_file(bossac,
                           "#!/bin/sh\n"
                           "echo \"bossac: error while loading shared libraries: libwx.so.3: "
                           "cannot open shared object file: No such file or directory\" >&2\n"
                           "exit 127\n");
  std::filesystem::permissions(bossac, std::filesystem::perms::owner_all);
  const Result result = run_update(watch.ports_file());
  ASSERT_EQ(result.boxes.size(), 1u);
  EXPECT_TRUE(result.boxes[0].text.starts_with(
      "Das Flash-Tool lässt sich nicht ausführen (Code: 127). Die Uhr wurde nicht verändert."
      "\n\nDas Flash-Tool meldet:\nbossac: error while loading shared libraries: libwx.so.3"))
      << result.boxes[0].text;
  EXPECT_EQ(result.status, "❌ Fehler");
  EXPECT_EQ(watch.wait_for("TOUCH", 1s), "") << "the watch was sent into its loader";
}

TEST_F(UpdateEndToEnd, AWatchLeftInItsLoaderIsFlashedThere) {
  WatchSimProcess watch({"--start-in-loader"});
  const Result result = run_update(watch.ports_file());
  const std::vector<std::string> events = events_until(watch, "RESET");
  watch.stop();
  const std::string firmware = read_file(SAMPLE_FIRMWARE_BIN);
  const std::string flash = read_file(watch.dump_file());

  EXPECT_EQ(result.status, "✅ Update erfolgreich!");
  EXPECT_NE(result.log.find("Uhr ist bereits im Update-Modus"), std::string::npos) << result.log;
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.back(), "RESET");
  EXPECT_EQ(std::count(events.begin(), events.end(), "TOUCH"), 0);
  ASSERT_GE(flash.size(), kLoaderSize + firmware.size());
  EXPECT_TRUE(flash.compare(kLoaderSize, firmware.size(), firmware) == 0);
  EXPECT_LT(result.press_to_flash, 5s) << "it waited as for a restart";
}

TEST_F(UpdateEndToEnd, ASecondUpdateIsRefusedWhileOneRuns) {
  WatchSimProcess watch;
  SystemUpdateLock running([this] { return lock_dir_.path(); });
  ASSERT_TRUE(running.try_lock());
  const Result result = run_update(watch.ports_file());
  ASSERT_EQ(result.boxes.size(), 1u);
  EXPECT_EQ(result.boxes[0].text, kAnotherUpdateRuns);
  EXPECT_EQ(result.status, "❌ Fehler");
  EXPECT_EQ(watch.wait_for("TOUCH", 1s), "") << "the second update touched the watch";
}

// The watch's flash from 0x2000 holds the sample firmware.
void expect_flashed(WatchSimProcess& watch) {
  ASSERT_FALSE(watch.wait_for("RESET", 10s).empty()) << "the flash was not finished";
  watch.stop();
  const std::string firmware = read_file(SAMPLE_FIRMWARE_BIN);
  const std::string flash = read_file(watch.dump_file());
  ASSERT_GE(flash.size(), kLoaderSize + firmware.size());
  EXPECT_TRUE(flash.compare(kLoaderSize, firmware.size(), firmware) == 0)
      << "the flash from 0x2000 does not hold the firmware";
}

TEST_F(UpdateEndToEnd, ALoaderThatComesLateIsFlashedAtTheFirstPress) {
  // As when the computer installs the loader's driver first.
  WatchSimProcess watch({"--loader-delay-ms", "12000"});
  const Result result = run_update(watch.ports_file());
  EXPECT_EQ(result.status, "✅ Update erfolgreich!") << result.log;
  EXPECT_NE(result.log.find("Warte auf den Update-Port"), std::string::npos) << result.log;
  expect_flashed(watch);
}

TEST_F(UpdateEndToEnd, ALoaderUnderANewNameIsFlashedAtOnce) {
  // As Windows names it, or Linux when the watch's name is still taken.
  WatchSimProcess watch({"--loader-name", "ttyACM1"});
  const Result result = run_update(watch.ports_file());
  const std::string loader = watch.wait_for("LOADER");
  EXPECT_TRUE(loader.ends_with("/ttyACM1")) << loader;
  EXPECT_EQ(result.status, "✅ Update erfolgreich!") << result.log;
  EXPECT_NE(result.log.find("✅ Update-Port: " + loader + "\n"), std::string::npos) << result.log;
  expect_flashed(watch);
}

TEST_F(UpdateEndToEnd, ALoaderThatAnswersLateIsFlashedAtTheFirstPress) {
  // Deaf for that long after its port appeared, it drops what it hears: bossac's first attempts
  // find no device, or a loader that heard only the end of their exchange.
  for (const char* deaf_ms : {"2500", "4000"}) {
    SCOPED_TRACE(std::string("deaf for ") + deaf_ms + " ms");
    WatchSimProcess watch({"--deaf-ms", deaf_ms});
    const Result result = run_update(watch.ports_file());
    EXPECT_EQ(result.status, "✅ Update erfolgreich!") << result.log;
    EXPECT_NE(result.log.find("Versuch 2 von 5"), std::string::npos) << result.log;
    expect_flashed(watch);
  }
}

TEST_F(UpdateEndToEnd, NoneOfTwoBoardsThatLookLikeTheWatchIsTouched) {
  WatchSimProcess other_board({"--app-description", "Arduino Zero"});
  WatchSimProcess watch;
  const test_support::TempDir dir("e2e-two-watches");
  const std::filesystem::path ports = dir.path() / "ports";
  test_support::write_file(ports, other_board.ports() + watch.ports());
  const Result result = run_update(ports);

  ASSERT_EQ(result.boxes.size(), 1u);
  EXPECT_TRUE(result.boxes[0].text.starts_with(
      "Mehrere Geräte gefunden, die wie die Uhr aussehen:\n\n" + other_board.wait_for("APP") +
      "\n" + watch.wait_for("APP") + "\n\nBitte trennen Sie alle anderen Boards"))
      << result.boxes[0].text;
  EXPECT_TRUE(result.flash_argv.empty()) << "the tool ran";
  for (WatchSimProcess* board : {&watch, &other_board}) {
    EXPECT_EQ(board->wait_for("TOUCH", 1s), "") << "a board was sent into its loader";
  }
}

TEST_F(UpdateEndToEnd, ADeviceThatTookTheWatchsNameIsNeverWrittenTo) {
  const test_support::TempDir dir("e2e-other-device");
  const std::filesystem::path received = dir.path() / "received";
  WatchSimProcess watch({"--other-device-after-ms", "1000", "--other-device-dump",
                         received.string(), "--loader-delay-ms", "600000"});
  const Result result = run_update(watch.ports_file());
  ASSERT_EQ(result.boxes.size(), 1u);
  EXPECT_EQ(result.boxes[0].text, kUpdatePortNotFound);
  EXPECT_EQ(result.status, "❌ Fehler");
  EXPECT_FALSE(watch.wait_for("OTHER", 1s).empty()) << "no other device took the name";
  watch.stop();
  EXPECT_EQ(read_file(received), "") << "the other device was written to";
}

TEST_F(UpdateEndToEnd, NoneOfTwoBoardsInTheirLoadersIsFlashed) {
  WatchSimProcess watch({"--start-in-loader"});
  WatchSimProcess other_board({"--start-in-loader"});
  const test_support::TempDir dir("e2e-two-loaders");
  const std::filesystem::path ports = dir.path() / "ports";
  test_support::write_file(ports, other_board.ports() + watch.ports());
  const Result result = run_update(ports);

  ASSERT_EQ(result.boxes.size(), 1u);
  EXPECT_TRUE(result.boxes[0].text.starts_with("Mehrere Geräte im Update-Modus gefunden:"))
      << result.boxes[0].text;
  EXPECT_TRUE(result.flash_argv.empty()) << "the tool ran";
  const std::string erased(read_file(SAMPLE_FIRMWARE_BIN).size(), '\xff');
  for (WatchSimProcess* board : {&watch, &other_board}) {
    const std::string loader = board->wait_for("LOADER");
    EXPECT_NE(result.boxes[0].text.find("\n" + loader + "\n"), std::string::npos) << loader;
    EXPECT_EQ(board->wait_for("RESET", 1s), "");
    board->stop();
    EXPECT_EQ(read_file(board->dump_file()).substr(kLoaderSize, erased.size()), erased);
  }
}

// A tool of the test's own in dir: answers "--help" as bossac does, then runs body.
std::string scripted_tool(const std::filesystem::path& dir, const std::string& body) {
  const std::filesystem::path tool = dir / "bossac.exe";
  test_support::write_file(tool,
                           "#!/bin/sh\n"
                           "if [ \"$1\" = --help ]; then\n"
                           "  echo '  -U, --usb-port[=BOOL] force serial port detection'\n"
                           "  exit 1\n"
                           "fi\n" +
                               body);
  std::filesystem::permissions(tool, std::filesystem::perms::owner_all);
  return tool.string();
}

// Whether the processes whose command line holds word are gone, allowing a killed one the moment
// the system takes to end it.
bool none_left_with(const std::string& word) {
  for (int i = 0; i < 100 && e2e::find_process_with(word); ++i) std::this_thread::sleep_for(20ms);
  return !e2e::find_process_with(word);
}

TEST_F(UpdateEndToEnd, ForeignFilesInThePrivateDirectoryAreNeverFlashedNorRun) {
  WatchSimProcess watch;
  // As a build that carries the sample firmware and the real bossac, whose files another build
  // or another user replaced after start-up.
  const test_support::TempDir temp("e2e-foreign-files");
  const std::string firmware = read_file(SAMPLE_FIRMWARE_BIN);
  const std::string tool = read_file(BOSSAC_EXE);
  const std::string firmware_text = base64::encode(firmware);
  const std::string tool_text = base64::encode(tool);
  const std::filesystem::path ran = temp.path() / "foreign tool ran";
  carried = std::make_unique<CarriedFiles>(
      Payloads{firmware_text, tool_text, hash_of(firmware), hash_of(tool)},
      PayloadPlaces{[] { return std::nullopt; }, [&](auto&) { return temp.path(); },
                    [&] { return temp.path(); }});
  before_press = [&](KV510FlasherGUI&) {
    const std::filesystem::path dir = private_temp_directory(temp.path());
    test_support::write_file(dir / "firmware.bin", std::string(firmware.size(), '\x5a'));
    test_support::write_file(dir / "bossac.exe", "#!/bin/sh\ntouch '" + ran.string() + "'\n");
    std::filesystem::permissions(dir / "bossac.exe", std::filesystem::perms::owner_all);
  };
  const Result result = run_update(watch.ports_file());
  ASSERT_FALSE(watch.wait_for("RESET", 10s).empty());
  watch.stop();
  const std::string flash = read_file(watch.dump_file());

  EXPECT_EQ(result.status, "✅ Update erfolgreich!");
  EXPECT_FALSE(std::filesystem::exists(ran)) << "the planted tool was run";
  ASSERT_GE(flash.size(), kLoaderSize + firmware.size());
  EXPECT_TRUE(flash.compare(kLoaderSize, firmware.size(), firmware) == 0)
      << "the flash does not hold the carried firmware";
}

// Another user took the usual name in the shared temp directory first: the files go into a fresh
// directory of the user's own, a line says where, and the update runs from there.
TEST_F(UpdateEndToEnd, APrivateDirectoryTakenByAnotherUserDoesNotBlockTheUpdate) {
  if (geteuid() != 0) GTEST_SKIP() << "only root can give a directory to another user";
  WatchSimProcess watch;
  const test_support::TempDir temp("e2e-taken-directory");
  const std::filesystem::path taken = temp.path() / ("zarnu-updater-" + std::to_string(geteuid()));
  std::filesystem::create_directory(taken);
  ASSERT_EQ(chown(taken.c_str(), 65534, 65534), 0);  // nobody's
  const std::string firmware = read_file(SAMPLE_FIRMWARE_BIN);
  const std::string tool = read_file(BOSSAC_EXE);
  const std::string firmware_text = base64::encode(firmware);
  const std::string tool_text = base64::encode(tool);
  carried = std::make_unique<CarriedFiles>(
      Payloads{firmware_text, tool_text, hash_of(firmware), hash_of(tool)},
      PayloadPlaces{[] { return std::nullopt; }, [&](auto&) { return temp.path(); },
                    [&] { return temp.path(); }});
  std::ostringstream lines;
  const ExtractedFiles files = carried->finish_extraction(lines);
  ASSERT_TRUE(files.firmware_file) << lines.str();
  EXPECT_TRUE(lines.str().starts_with(
      "Privates Verzeichnis: " + taken.string() +
      " gehört einem anderen Benutzer; die Dateien kommen nach " +
      std::filesystem::path(*files.firmware_file).parent_path().string() + "\n"))
      << lines.str();

  const Result result = run_update(watch.ports_file());
  ASSERT_FALSE(watch.wait_for("RESET", 10s).empty());
  watch.stop();
  const std::string flash = read_file(watch.dump_file());
  EXPECT_EQ(result.status, "✅ Update erfolgreich!");
  ASSERT_GE(flash.size(), kLoaderSize + firmware.size());
  EXPECT_TRUE(flash.compare(kLoaderSize, firmware.size(), firmware) == 0);
  EXPECT_TRUE(std::filesystem::is_empty(taken)) << "something went into the other user's";
}

TEST_F(UpdateEndToEnd, AWatchGoneMidFlashEndsInTheErrorBox) {
  // USB-like latency: the flash lasts about ten seconds, time enough to pull the cable.
  WatchSimProcess watch({"--reply-delay-ms", "1"});
  silence_limit = 3s;
  std::chrono::steady_clock::time_point gone;
  std::atomic<bool> over = false;
  // It lives until the update is over: the update's end is told by the count of threads.
  std::thread unplug([&] {
    if (!watch.wait_for("LOADER", 30s).empty()) {
      std::this_thread::sleep_for(2s);  // into writing
      watch.stop();
      gone = std::chrono::steady_clock::now();
    }
    while (!over) std::this_thread::sleep_for(10ms);
  });
  const Result result = run_update(watch.ports_file());
  over = true;
  unplug.join();

  ASSERT_EQ(result.boxes.size(), 1u);
  // bossac reads nothing from a port that has gone, for ever, and never prints again.
  EXPECT_EQ(result.boxes[0].text, kToolStoppedAnswering);
  EXPECT_EQ(result.status, "❌ Fehler");
  ASSERT_NE(gone, std::chrono::steady_clock::time_point{}) << "the flash did not begin";
  EXPECT_LT(result.ended - gone, silence_limit + 5s);
  ASSERT_FALSE(result.flash_argv.empty());
  EXPECT_TRUE(none_left_with(result.flash_argv.at(3))) << "the tool is still running";
}

TEST_F(UpdateEndToEnd, AToolThatHangsEndsInTheErrorBox) {
  const test_support::TempDir dir("e2e-hanging-tool");
  struct Case {
    const char* name;
    std::string leftover;  // what the tool leaves running unless it is stopped
    std::string body;
    std::string box;
  };
  // Sleeps of a length that no other run of this test on the machine uses.
  const std::string sleep = "sleep 9" + std::to_string(::getpid());
  const std::vector<Case> cases = {
      {"prints a line, then nothing for ever", sleep + "1",
       "echo Erase flash\nexec " + sleep + "1\n", std::string(kToolStoppedAnswering)},
      {"exits, but its child holds the output", sleep + "2",
       "echo Erase flash\n" + sleep + "2 &\nexit 1\n", "Flashing fehlgeschlagen! (Code: 1)"},
  };
  silence_limit = 3s;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WatchSimProcess watch;
    bossac = scripted_tool(dir.path(), c.body);
    const auto start = std::chrono::steady_clock::now();
    const Result result = run_update(watch.ports_file());
    ASSERT_EQ(result.boxes.size(), 1u);
    EXPECT_EQ(result.boxes[0].text, c.box);
    EXPECT_EQ(result.status, "❌ Fehler");
    // The 5 s of the restart, the limit, and a few seconds more.
    EXPECT_LT(result.ended - start, 5s + silence_limit + 5s);
    // The command line's NULs read as blanks: the blank ends the number.
    EXPECT_TRUE(none_left_with(c.leftover + " ")) << "a process of the tool is still running";
  }
}

}  // namespace

}  // namespace zarnu
