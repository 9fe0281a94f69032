// Texts of the update's error boxes that more than one place needs to know.
#pragma once

#include <string_view>

// No port names the watch or its loader.
inline constexpr std::string_view kWatchNotFound =
    "zanu DED-Evuri nicht gefunden!\n\nStellen Sie sicher:\n1. Uhr ist am USB-Kabel\n"
    "2. Uhr ist im Update-Modus (siehe Anleitung)";

// The flash tool printed nothing for longer than any healthy run and was stopped.
inline constexpr std::string_view kToolStoppedAnswering =
    "Das Flash-Tool antwortet nicht mehr und wurde beendet.\n\n"
    "Bitte prüfen Sie das USB-Kabel und die Verbindung zur Uhr und starten Sie das Update "
    "erneut.";

// Another instance of the program runs an update.
inline constexpr std::string_view kAnotherUpdateRuns = "Ein anderes Update läuft bereits.";
