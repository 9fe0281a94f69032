// The German reasons that failed system calls give the user, one text per reason on every system:
// the errno values (errno_text_linux.cpp) and the Win32 codes (win32_text_windows.cpp) that mean
// the same are told by the same words. Each ends a sentence such as "X lässt sich nicht öffnen: ".
#pragma once

namespace zarnu::error_texts {

inline constexpr const char* kAccessDenied = "Zugriff verweigert";
inline constexpr const char* kReadOnly = "das Dateisystem ist schreibgeschützt";
inline constexpr const char* kNoSpace = "kein Platz mehr auf dem Datenträger";
inline constexpr const char* kFileTooLarge = "die Datei wird zu groß";
inline constexpr const char* kMissing = "nicht vorhanden";
inline constexpr const char* kExists = "schon vorhanden";
inline constexpr const char* kNotADirectory = "ein Teil des Pfades ist kein Verzeichnis";
inline constexpr const char* kIsADirectory = "ist ein Verzeichnis";
inline constexpr const char* kRunning = "die Datei wird gerade ausgeführt";
inline constexpr const char* kLink = "ist ein Link";
inline constexpr const char* kInputOutput = "Ein-/Ausgabefehler";
inline constexpr const char* kNoMemory = "nicht genug Arbeitsspeicher";
inline constexpr const char* kTooManyFiles = "zu viele offene Dateien";
inline constexpr const char* kNameTooLong = "der Name ist zu lang";
inline constexpr const char* kInUse = "wird gerade von einem anderen Programm benutzt";
inline constexpr const char* kNotConnected = "das Gerät ist nicht angeschlossen";
inline constexpr const char* kNotForThisDevice = "für dieses Gerät nicht möglich";
inline constexpr const char* kTryAgain = "vorübergehend nicht möglich";
inline constexpr const char* kInterrupted = "unterbrochen";
inline constexpr const char* kInvalid = "ungültiger Wert";
inline constexpr const char* kOtherEndClosed = "die Gegenseite ist geschlossen";
inline constexpr const char* kNotAProgram = "kein ausführbares Programm";
inline constexpr const char* kArgumentsTooLong = "die Befehlszeile ist zu lang";
inline constexpr const char* kProcessGone = "der Prozess ist nicht mehr da";
inline constexpr const char* kUnsupported = "vom System nicht unterstützt";
inline constexpr const char* kTimedOut = "Zeitüberschreitung";
// Followed by the number, for a code that has no text of ours.
inline constexpr const char* kSystemError = "Systemfehler ";

}  // namespace zarnu::error_texts
