/*
 * Reports the reason on standard error first and then in a message box, which blocks the caller
 * until it is closed.
 */
#include <windows.h>

#include <cstdio>
#include <string>

#include "app/start_failure.hpp"
#include "platform/win32_text.hpp"

namespace zarnu {

void report_start_failure(std::string_view reason) {
  std::fprintf(stderr, "Tk kann nicht gestartet werden: %s\n", std::string(reason).c_str());
  // Assembled as one narrow string, since MessageBoxW takes UTF-16 and the whole text is then
  // converted in a single step.
  const std::string text =
      "Das Programm kann sein Fenster nicht öffnen: Tk kann nicht gestartet werden.\n\n" +
      std::string(reason) +
      "\n\nLaden Sie das Programm bitte noch einmal herunter und starten Sie die neue Datei.";
  ::MessageBoxW(nullptr, to_utf16(text).c_str(), L"Fehler",
                MB_OK | MB_ICONERROR | MB_SETFOREGROUND);
}

}  // namespace zarnu
