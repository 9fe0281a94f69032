// Texts of the update's error boxes that more than one place needs to know.
#pragma once

#include <string>
#include <string_view>

namespace zarnu {

// No port names the watch or its loader. "zanu" (not "zarnu") is deliberate: the text is kept
// letter for letter as the updater has always shown it.
inline constexpr std::string_view kWatchNotFound =
    "zanu DED-Evuri nicht gefunden!\n\nStellen Sie sicher:\n1. Uhr ist am USB-Kabel\n"
    "2. Uhr ist im Update-Modus (siehe Anleitung)";

// The watch left its port after the reset signal, but its loader's port did not show up.
inline constexpr std::string_view kUpdatePortNotFound =
    "Update-Port nicht gefunden!\n\nBitte:\n1. Trennen Sie die Uhr vom USB-Kabel\n"
    "2. Schließen Sie die Uhr wieder an\n3. Starten Sie das Update erneut";

// The flash tool printed nothing for longer than any healthy run and was stopped.
inline constexpr std::string_view kToolStoppedAnswering =
    "Das Flash-Tool antwortet nicht mehr und wurde beendet.\n\n"
    "Bitte prüfen Sie das USB-Kabel und die Verbindung zur Uhr und starten Sie das Update "
    "erneut.";

// The flash tool ran for longer than any healthy run and was stopped.
inline constexpr std::string_view kToolTookTooLong =
    "Das Flash-Tool braucht zu lange und wurde beendet.\n\n"
    "Bitte prüfen Sie das USB-Kabel und die Verbindung zur Uhr und starten Sie das Update "
    "erneut.";

// The flash tool hung when asked for its help, before the watch was touched.
inline constexpr std::string_view kToolProbeHung =
    "Das Flash-Tool antwortet nicht und wurde beendet. Die Uhr wurde nicht verändert.\n\n"
    "Bitte schließen Sie andere Programme, starten Sie das Update erneut und, wenn das nicht "
    "hilft, den Computer.";

// The flash tool could not answer its help as bossac does, before the watch was touched; words
// is what it printed.
inline std::string tool_probe_failed_text(int status, const std::string& words) {
  return "Das Flash-Tool lässt sich nicht ausführen (Code: " + std::to_string(status) +
         "). Die Uhr wurde nicht verändert.\n\nDas Flash-Tool meldet:\n" + words +
         "\n\nBitte installieren Sie das Programm neu.";
}

// A file the update hands to the flash tool is not there and cannot be made right.
inline constexpr std::string_view kFirmwareNotFound = "Firmware nicht gefunden!";
inline constexpr std::string_view kToolNotFound = "Flash-Tool nicht gefunden!";

// Another instance of the program runs an update.
inline constexpr std::string_view kAnotherUpdateRuns = "Ein anderes Update läuft bereits.";

}  // namespace zarnu
