// Texts of the update's error boxes that more than one place needs to know.
#pragma once

#include <string_view>

// No port names the watch.
inline constexpr std::string_view kWatchNotFound =
    "zanu DED-Evuri nicht gefunden!\n\nStellen Sie sicher:\n1. Uhr ist am USB-Kabel\n"
    "2. Uhr ist im Update-Modus (siehe Anleitung)";
