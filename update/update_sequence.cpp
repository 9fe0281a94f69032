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
};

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

FlashToolRun flash(const Update& update, const std::string& bootloader_port) {
  update.report.set_status("Flashe Firmware...", 70);
  update.report.log("\n⚡ Starte Flashing auf " + bootloader_port + "...");
  update.report.log("Dies kann 1-2 Minuten dauern...");
  update.report.log("");
  return run_flash_tool(update.report, update.platform, update.inputs.bossac,
                        update.inputs.firmware_file, bootloader_port);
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

void run_update(const Update& update) {
  UpdateReporter& report = update.report;
  report.log(kRule);
  report.log("Starte Update: " + update.inputs.version_name);
  report.log(kRule);
  report.set_status("Suche zarnu DED-Evuri...", 30);
  report.log("Suche nach zarnu DED-Evuri...");
  const std::vector<PortInfo> present_before = update.platform.ports.list_ports();
  const std::optional<std::string> arduino_port = find_watch_port(present_before);
  if (!arduino_port) {
    report.show_error(kWatchNotFound);
    return;
  }
  report.log("✅ Gefunden: " + *arduino_port);
  report.set_status("Gefunden: " + *arduino_port, 40);
  restart_into_loader(update, *arduino_port);
  report_flash_result(update,
                      flash(update, search_loader_port(update, *arduino_port, present_before)));
}

}  // namespace

void run_update_sequence(UpdateReporter& report, const Platform& platform,
                         const UpdateInputs& inputs) {
  try {
    run_update(Update{report, platform, inputs});
  } catch (const std::exception& e) {
    report.show_error(std::string("Fehler: ") + e.what());
  } catch (...) {
    report.show_error("Fehler: unbekannter Fehler");
  }
  report.set_button_normal();
}
