#include "update/update_sequence.hpp"

#include <string>

#include "update/flash_tool.hpp"
#include "update/loader_hint.hpp"
#include "update/messages.hpp"
#include "update/port_match.hpp"

namespace {

using std::chrono::milliseconds;

constexpr milliseconds kWaitBeforeReset{3000};
constexpr milliseconds kWaitAfterReset{2000};
constexpr milliseconds kLoaderSearchTime{8000};
constexpr milliseconds kLoaderSearchPause{500};
constexpr int kResetBaud = 1200;
constexpr milliseconds kResetReadTimeout{1000};

const std::string kRule(50, '=');

// One run of the update: where it reports, what it reaches and what it flashes.
struct Update {
  UpdateReporter& report;
  const Platform& platform;
  const UpdateInputs& inputs;
  FlashFilePaths files;
};

// Holds the update lock for as long as it lives.
class LockHold {
 public:
  explicit LockHold(UpdateLock& lock) : lock_(lock), held_(lock.try_lock()) {}
  ~LockHold() {
    if (held_) lock_.unlock();
  }
  LockHold(const LockHold&) = delete;
  LockHold& operator=(const LockHold&) = delete;
  bool held() const { return held_; }

 private:
  UpdateLock& lock_;
  bool held_;
};

// What can fail without the watch is found out before it is touched: a port the user may not
// open, or a tool that cannot run. The loader's port belongs to the same group as the watch's.
BossacConvention check_before_touching(const Update& update, const std::string& port) {
  check_port_access(update.platform.access, port);
  return probe_flash_tool(update.platform.tool, update.files.bossac, update.inputs.silence_limit);
}

// Steps 3 s before and 2 s after the 1200-baud touch give the watch time to restart.
void restart_into_loader(const Update& update, const std::string& arduino_port) {
  update.report.log("\n⚠️  WICHTIG: Lassen Sie die Uhr am Kabel!");
  update.report.log("Starte in 3 Sekunden...");
  update.platform.clock.sleep(kWaitBeforeReset);
  update.report.set_status("Setze Uhr zurück...", 50);
  update.report.log("\n🔄 Führe Reset durch...");
  try {
    update.platform.reset.touch(arduino_port, kResetBaud, kResetReadTimeout);
    update.report.log("✅ Reset ausgelöst");
  } catch (const std::exception& e) {
    update.report.log(std::string("⚠️  Reset-Fehler: ") + e.what());
  }
  update.platform.clock.sleep(kWaitAfterReset);
}

// The loader's port, or the watch's own port when none shows up in time.
std::string search_loader_port(const Update& update, const std::string& arduino_port,
                               const std::vector<PortInfo>& present_before) {
  update.report.set_status("Suche Update-Port...", 60);
  update.report.log("Suche Update-Port...");
  Clock& clock = update.platform.clock;
  const Clock::time_point start_time = clock.now();
  while (clock.now() - start_time < kLoaderSearchTime) {
    if (auto loader_port = find_loader_port(update.platform.ports.list_ports(), present_before)) {
      update.report.log("✅ Update-Port: " + *loader_port);
      return *loader_port;
    }
    clock.sleep(kLoaderSearchPause);
  }
  return arduino_port;
}

FlashToolRun flash(const Update& update, BossacConvention convention,
                   const std::string& bootloader_port) {
  UpdateReporter& report = update.report;
  report.set_status("Flashe Firmware...", 70);
  report.log("\n⚡ Starte Flashing auf " + bootloader_port + "...");
  report.log("Dies kann 1-2 Minuten dauern...");
  report.log("");
  report.log("Befehl: bossac --port=" + bootloader_port + " ...");
  check_port_access(update.platform.access, bootloader_port);
  return run_flash_tool(
      report, update.platform.tool,
      flash_arguments(convention, update.files.bossac, update.files.firmware, bootloader_port),
      update.inputs.silence_limit);
}

void report_flash_failure(const Update& update, const FlashToolRun& run) {
  if (run.no_device_found) {
    if (const auto hint = modem_manager_hint(update.platform.modem_manager)) {
      update.report.log(*hint);
    }
  }
  update.report.show_error("Flashing fehlgeschlagen! (Code: " + std::to_string(run.status) + ")");
}

void report_flash_result(const Update& update, const FlashToolRun& run) {
  UpdateReporter& report = update.report;
  if (run.status != 0) {
    report_flash_failure(update, run);
    return;
  }
  report.set_status("✅ Update erfolgreich!", 100);
  report.log("\n" + kRule);
  report.log("✅ SOFTWAREUPDATE ERFOLGREICH!");
  report.log(kRule);
  report.log("\nDie Uhr startet neu...");
  report.log("Sie können die Uhr jetzt vom Kabel trennen.");
  report.show_info("Erfolg",
                   "✅ Softwareupdate erfolgreich!\n\nVersion: " + update.inputs.version_name +
                       "\n\nDie zarnu DED-Evuri startet neu.\n"
                       "Sie können die Uhr jetzt vom Kabel trennen.");
}

// The watch found by its own words: restarted into its loader, then flashed there.
void update_watch(const Update& update, const std::string& arduino_port,
                  const std::vector<PortInfo>& present_before) {
  update.report.log("✅ Gefunden: " + arduino_port);
  update.report.set_status("Gefunden: " + arduino_port, 40);
  const BossacConvention convention = check_before_touching(update, arduino_port);
  restart_into_loader(update, arduino_port);
  report_flash_result(
      update, flash(update, convention, search_loader_port(update, arduino_port, present_before)));
}

// A watch whose last flash failed stays in its loader: it is flashed there at once.
void update_watch_in_loader(const Update& update, const std::string& loader_port) {
  update.report.log("✅ Uhr ist bereits im Update-Modus: " + loader_port);
  update.report.set_status("Gefunden: " + loader_port, 40);
  const BossacConvention convention = check_before_touching(update, loader_port);
  report_flash_result(update, flash(update, convention, loader_port));
}

void run_update(UpdateReporter& report, const Platform& platform, const UpdateInputs& inputs) {
  const LockHold lock(platform.lock);
  if (!lock.held()) {
    report.show_error(kAnotherUpdateRuns);
    return;
  }
  const Update update{report, platform, inputs, inputs.files.prepare()};
  report.log(kRule);
  report.log("Starte Update: " + inputs.version_name);
  report.log(kRule);
  report.set_status("Suche zarnu DED-Evuri...", 30);
  report.log("Suche nach zarnu DED-Evuri...");
  const std::vector<PortInfo> present_before = platform.ports.list_ports();
  if (const std::optional<std::string> arduino_port = find_watch_port(present_before)) {
    update_watch(update, *arduino_port, present_before);
  } else if (const std::optional<std::string> loader_port = find_loader_port(present_before, {})) {
    update_watch_in_loader(update, *loader_port);
  } else {
    report.show_error(kWatchNotFound);
  }
}

}  // namespace

void run_update_sequence(UpdateReporter& report, const Platform& platform,
                         const UpdateInputs& inputs) {
  try {
    run_update(report, platform, inputs);
  } catch (const FlashFileMissing& e) {
    report.show_error(e.what());
  } catch (const ToolSilentError&) {
    report.show_error(kToolStoppedAnswering);
  } catch (const std::exception& e) {
    report.show_error(std::string("Fehler: ") + e.what());
  } catch (...) {
    report.show_error("Fehler: unbekannter Fehler");
  }
  report.set_button_normal();
}
