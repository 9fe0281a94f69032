// The reasons behind a failed system call as the user reads them: German, whatever the system's
// own language, and the same words wherever the same reason comes up.
#include "platform/errno_text.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "platform/port_texts_linux.hpp"

namespace zarnu {

namespace {

TEST(GermanErrnoText, EveryReasonIsGermanOrNamesOnlyTheNumber) {
  const struct {
    int error;
    const char* text;
  } cases[] = {
      {EACCES, "Zugriff verweigert"},
      {EPERM, "Zugriff verweigert"},
      {ENOENT, "nicht vorhanden"},
      {EROFS, "das Dateisystem ist schreibgeschützt"},
      {ENOSPC, "kein Platz mehr auf dem Datenträger"},
      {EBUSY, "wird gerade von einem anderen Programm benutzt"},
      {ENXIO, "das Gerät ist nicht angeschlossen"},
      {ENODEV, "das Gerät ist nicht angeschlossen"},
      {ENOTTY, "für dieses Gerät nicht möglich"},
      {EIO, "Ein-/Ausgabefehler"},
      {EAGAIN, "vorübergehend nicht möglich"},
      {EMFILE, "zu viele offene Dateien"},
      {ENOEXEC, "kein ausführbares Programm"},
      {ETIMEDOUT, "Zeitüberschreitung"},
      {EBADF, "Systemfehler 9 (EBADF)"},
      {4000, "Systemfehler 4000"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.error);
    EXPECT_EQ(german_errno_text(c.error), c.text);
  }
}

TEST(GermanErrnoText, APortThatCannotBeOpenedSaysWhyInGerman) {
  EXPECT_EQ(port_open_failure_text("/dev/ttyACM0", EBUSY),
            "/dev/ttyACM0 lässt sich nicht öffnen: wird gerade von einem anderen Programm benutzt");
  EXPECT_EQ(port_open_failure_text("/dev/ttyACM0", ENXIO),
            "/dev/ttyACM0 lässt sich nicht öffnen: das Gerät ist nicht angeschlossen");
  EXPECT_TRUE(port_open_failure_text("/dev/ttyACM0", EACCES)
                  .starts_with("/dev/ttyACM0 lässt sich nicht öffnen: Zugriff verweigert\n"));
}

}  // namespace

}  // namespace zarnu
