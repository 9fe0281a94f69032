// Texts of the update's error boxes that more than one place needs to know.
#pragma once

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

// Another instance of the program runs an update.
inline constexpr std::string_view kAnotherUpdateRuns = "Ein anderes Update läuft bereits.";

}  // namespace zarnu
