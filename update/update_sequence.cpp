#include "update/update_sequence.hpp"

#include <string>

#include "update/flash_attempts.hpp"
#include "update/flash_tool.hpp"
#include "update/loader_hint.hpp"
#include "update/loader_search.hpp"
#include "update/messages.hpp"
#include "update/port_match.hpp"

namespace zarnu {

namespace {

using std::chrono::milliseconds;

constexpr milliseconds kWaitBeforeReset{3000};
constexpr milliseconds kWaitAfterReset{2000};
constexpr int kResetBaud = 1200;
constexpr milliseconds kResetReadTimeout{1000};

const std::string kRule(50, '=');

// One run of the update: where it reports, what it reaches and what it flashes.
struct Update {
  UpdateReporter& report;
  const Platform& platform;
  const UpdateInputs& inputs;
  ToolFiles files;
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
  return probe_flash_tool(update.platform.tool, update.files, update.inputs.limits.silence,
                          update.inputs.limits.probe);
}

// Steps 3 s before and 2 s after the 1200-baud touch give the watch time to restart. Returns when
// the signal was sent.
Clock::time_point restart_into_loader(const Update& update, const std::string& arduino_port) {
  update.report.log("\n⚠️  WICHTIG: Lassen Sie die Uhr am Kabel!");
  update.report.log("Starte in 3 Sekunden...");
  update.platform.clock.sleep(kWaitBeforeReset);
  update.report.set_status("Setze Uhr zurück...", 50);
  update.report.log("\n🔄 Führe Reset durch...");
  try {
    update.platform.reset.touch(arduino_port, kResetBaud, kResetReadTimeout);
    update.report.log("✅ Reset ausgelöst");
  } catch (const PortClaimedError&) {
    throw;
  } catch (const std::exception& e) {
    update.report.log(std::string("⚠️  Reset-Fehler: ") + e.what());
  }
  const Clock::time_point reset_time = update.platform.clock.now();
  update.platform.clock.sleep(kWaitAfterReset);
  return reset_time;
}

// Holds the claim on a port for as long as it lives.
class PortClaim {
 public:
  PortClaim(UpdateLock& lock, const std::string& port) : lock_(lock) {
    if (!lock.try_claim_port(port)) {
      throw PortClaimedError(port + " wird von einem anderen Update benutzt");
    }
  }
  ~PortClaim() { lock_.release_port(); }
  PortClaim(const PortClaim&) = delete;
  PortClaim& operator=(const PortClaim&) = delete;

 private:
  UpdateLock& lock_;
};

// The port is claimed before the tool runs, and the tool inherits the claim and the lock: a
// second update, of whatever instance or user, stays away from it for as long as the tool runs.
FlashToolRun flash(const Update& update, BossacConvention convention,
                   const std::string& bootloader_port) {
  UpdateReporter& report = update.report;
  UpdateLock& lock = update.platform.lock;
  const PortClaim claim(lock, bootloader_port);
  ToolFiles files = update.files;
  for (const InheritedFile& held : lock.held_for_tool()) files.inherited.push_back(held);
  report.set_status("Flashe Firmware...", 70);
  report.log("\n⚡ Starte Flashing auf " + bootloader_port + "...");
  report.log("Dies kann 1-2 Minuten dauern...");
  report.log("");
  return run_flash_attempts(
      report, update.platform,
      flash_arguments(convention, files.bossac, files.firmware, bootloader_port), bootloader_port,
      files, update.inputs.limits.silence, update.inputs.limits.flash);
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
  const Clock::time_point reset_time = restart_into_loader(update, arduino_port);
  const std::optional<std::string> bootloader_port =
      search_loader_port(update.report, update.platform.ports, update.platform.clock, arduino_port,
                         present_before, reset_time);
  if (!bootloader_port) {
    update.report.show_error(kUpdatePortNotFound);
    return;
  }
  report_flash_result(update, flash(update, convention, *bootloader_port));
}

// A watch whose last flash failed stays in its loader: it is flashed there at once.
void update_watch_in_loader(const Update& update, const std::string& loader_port) {
  update.report.log("✅ Uhr ist bereits im Update-Modus: " + loader_port);
  update.report.set_status("Gefunden: " + loader_port, 40);
  const BossacConvention convention = check_before_touching(update, loader_port);
  report_flash_result(update, flash(update, convention, loader_port));
}

std::string several_ports_text(const std::string& found, const std::vector<std::string>& ports) {
  std::string text = found + "\n";
  for (const std::string& port : ports) text += "\n" + port;
  return text +
         "\n\nBitte trennen Sie alle anderen Boards vom Computer, sodass nur die Uhr "
         "angeschlossen ist, und starten Sie das Update erneut.";
}

// Another board of the kind looks just like the watch, in its application or in its loader:
// none of them is touched.
std::string several_watches_text(const std::vector<std::string>& watch_ports) {
  return several_ports_text("Mehrere Geräte gefunden, die wie die Uhr aussehen:", watch_ports);
}

std::string several_loaders_text(const std::vector<std::string>& loader_ports) {
  return several_ports_text("Mehrere Geräte im Update-Modus gefunden:", loader_ports);
}

void run_update(UpdateReporter& report, const Platform& platform, const UpdateInputs& inputs) {
  const LockHold lock(platform.lock);
  if (!lock.held()) {
    report.show_error(kAnotherUpdateRuns);
    return;
  }
  const Update update{report, platform, inputs,
                      inputs.files.prepare(inputs.firmware_file, inputs.bossac_path)};
  report.log(kRule);
  report.log("Starte Update: " + inputs.version_name);
  report.log(kRule);
  report.set_status("Suche zarnu DED-Evuri...", 30);
  report.log("Suche nach zarnu DED-Evuri...");
  const std::vector<PortInfo> present_before = platform.ports.list_ports();
  if (const std::vector<std::string> watch_ports = find_watch_ports(present_before);
      watch_ports.size() == 1) {
    update_watch(update, watch_ports.front(), present_before);
    return;
  } else if (watch_ports.size() > 1) {
    report.show_error(several_watches_text(watch_ports));
    return;
  }
  const std::vector<std::string> loader_ports = find_loader_ports(present_before);
  if (loader_ports.size() == 1) {
    update_watch_in_loader(update, loader_ports.front());
  } else if (loader_ports.empty()) {
    report.show_error(kWatchNotFound);
  } else {
    report.show_error(several_loaders_text(loader_ports));
  }
}

}  // namespace

void run_update_sequence(UpdateReporter& report, const Platform& platform,
                         const UpdateInputs& inputs) {
  try {
    run_update(report, platform, inputs);
  } catch (const FlashFileMissing& e) {
    report.show_error(e.what());
  } catch (const ToolProbeError& e) {
    report.show_error(e.what());
  } catch (const PortClaimedError& e) {
    report.log(std::string("⚠️  ") + e.what());
    report.show_error(kAnotherUpdateRuns);
  } catch (const ToolSilentError&) {
    report.show_error(kToolStoppedAnswering);
  } catch (const ToolTooSlowError&) {
    report.show_error(kToolTookTooLong);
  } catch (const std::exception& e) {
    report.show_error(std::string("Fehler: ") + e.what());
  } catch (...) {
    report.show_error("Fehler: unbekannter Fehler");
  }
  report.set_button_normal();
}

}  // namespace zarnu
