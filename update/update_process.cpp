// What the start button does: find the watch, restart it into its loader, find the loader's port,
// flash, report.
#include <filesystem>
#include <string>
#include <thread>

#include "app/app.hpp"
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

constexpr const char* kWatchNotFound =
    "zanu DED-Evuri nicht gefunden!\n\nStellen Sie sicher:\n1. Uhr ist am USB-Kabel\n"
    "2. Uhr ist im Update-Modus (siehe Anleitung)";

bool names_existing_file(const std::optional<std::string>& path) {
  std::error_code error;
  return path && std::filesystem::exists(*path, error);
}

// Steps 3 s before and 2 s after the 1200-baud touch give the watch time to restart.
void restart_into_loader(KV510FlasherGUI& app, const std::string& arduino_port) {
  app.log("\n⚠️  WICHTIG: Lassen Sie die Uhr am Kabel!");
  app.log("Starte in 3 Sekunden...");
  app.platform.clock.sleep(kWaitBeforeReset);
  app.set_status("Setze Uhr zurück...", 50);
  app.log("\n🔄 Führe Reset durch...");
  try {
    app.platform.reset.touch(arduino_port, kResetBaud, kResetReadTimeout);
    app.log("✅ Reset ausgelöst");
  } catch (const std::exception& e) {
    app.log(std::string("⚠️  Reset-Fehler: ") + e.what());
  }
  app.platform.clock.sleep(kWaitAfterReset);
}

// The loader's port, or the watch's own port when none shows up in time.
std::string search_loader_port(KV510FlasherGUI& app, const std::string& arduino_port) {
  app.set_status("Suche Update-Port...", 60);
  app.log("Suche Update-Port...");
  const Clock::time_point start_time = app.platform.clock.now();
  while (app.platform.clock.now() - start_time < kLoaderSearchTime) {
    if (auto loader_port = find_loader_port(app.platform.ports.list_ports(), arduino_port)) {
      app.log("✅ Update-Port: " + *loader_port);
      return *loader_port;
    }
    app.platform.clock.sleep(kLoaderSearchPause);
  }
  return arduino_port;
}

int flash(KV510FlasherGUI& app, const std::string& bossac, const std::string& bin_file,
          const std::string& bootloader_port) {
  app.set_status("Flashe Firmware...", 70);
  app.log("\n⚡ Starte Flashing auf " + bootloader_port + "...");
  app.log("Dies kann 1-2 Minuten dauern...");
  app.log("");
  return app.run_flash_tool(bossac, bin_file, bootloader_port);
}

void report_flash_result(KV510FlasherGUI& app, int returncode) {
  if (returncode != 0) {
    app.show_error("Flashing fehlgeschlagen! (Code: " + std::to_string(returncode) + ")");
    return;
  }
  app.set_status("✅ Update erfolgreich!", 100);
  app.log("\n" + kRule);
  app.log("✅ SOFTWAREUPDATE ERFOLGREICH!");
  app.log(kRule);
  app.log("\nDie Uhr startet neu...");
  app.log("Sie können die Uhr jetzt vom Kabel trennen.");
  app.show_info("Erfolg", "✅ Softwareupdate erfolgreich!\n\nVersion: " + app.version_name +
                              "\n\nDie zarnu DED-Evuri startet neu.\n"
                              "Sie können die Uhr jetzt vom Kabel trennen.");
}

void run_update(KV510FlasherGUI& app) {
  const std::string bin_file = *app.firmware_file;
  const std::string bossac = *app.bossac_path;
  app.log(kRule);
  app.log("Starte Update: " + app.version_name);
  app.log(kRule);
  app.set_status("Suche zarnu DED-Evuri...", 30);
  app.log("Suche nach zarnu DED-Evuri...");
  const std::optional<std::string> arduino_port = find_watch_port(app.platform.ports.list_ports());
  if (!arduino_port) {
    app.show_error(kWatchNotFound);
    return;
  }
  app.log("✅ Gefunden: " + *arduino_port);
  app.set_status("Gefunden: " + *arduino_port, 40);
  restart_into_loader(app, *arduino_port);
  const std::string bootloader_port = search_loader_port(app, *arduino_port);
  report_flash_result(app, flash(app, bossac, bin_file, bootloader_port));
}

}  // namespace

void KV510FlasherGUI::start_update() {
  if (!names_existing_file(firmware_file)) {
    dialogs.show_error("Fehler", "Firmware nicht gefunden!");
    return;
  }
  if (!names_existing_file(bossac_path)) {
    dialogs.show_error("Fehler", "Flash-Tool nicht gefunden!");
    return;
  }
  set_button_running();
  set_status("Suche zarnu DED-Evuri...", 0);
  // Detached: closing the window ends the program even while an update runs.
  std::thread([this] { update_process(); }).detach();
}

void KV510FlasherGUI::update_process() {
  try {
    run_update(*this);
  } catch (const std::exception& e) {
    show_error(std::string("Fehler: ") + e.what());
  } catch (...) {
    show_error("Fehler: unbekannter Fehler");
  }
  set_button_normal();
}
