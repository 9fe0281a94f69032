#include "app/missing_library_text.hpp"

namespace zarnu {

// The .exe carries all its libraries: where one fails, the file itself is damaged.
std::string_view missing_image_library_text() {
  return "Die Bildbibliothek des Programms ist nicht nutzbar: die Programmdatei ist "
         "beschädigt.\n\n"
         "Laden Sie das Programm bitte noch einmal herunter und starten Sie die neue Datei.";
}

}  // namespace zarnu
