/*
 * Maps errno values to German texts written out in the switch itself, so a wording changed in
 * error_texts.hpp has to be changed here by hand. It defines the same function as
 * errno_text_linux.cpp, and a program can link only one of the two.
 */
#include <cerrno>
#include <system_error>

#include "platform/errno_text.hpp"

namespace zarnu {

std::string german_errno_text(int error) {
  switch (error) {
    case EACCES:
    case EPERM:
      return "Zugriff verweigert";
    case EROFS:
      return "das Dateisystem ist schreibgeschützt";
    case ENOSPC:
    case EDQUOT:
      return "kein Platz mehr auf dem Datenträger";
    case EFBIG:
      return "die Datei wird zu groß";
    case ENOENT:
      return "nicht vorhanden";
    case ENOTDIR:
      return "ein Teil des Pfades ist kein Verzeichnis";
    case EISDIR:
      return "ist ein Verzeichnis";
    case ETXTBSY:
      return "die Datei wird gerade ausgeführt";
    // What open with O_NOFOLLOW reports for a link.
    case ELOOP:
      return "ist ein Link";
    case EIO:
      return "Ein-/Ausgabefehler";
    case ENOMEM:
      return "nicht genug Arbeitsspeicher";
    case EMFILE:
    case ENFILE:
      return "zu viele offene Dateien";
    case ENAMETOOLONG:
      return "der Name ist zu lang";
    default:
      return "Systemfehler " + std::to_string(error) + " (" +
             std::generic_category().message(error) + ")";
  }
}

}  // namespace zarnu
