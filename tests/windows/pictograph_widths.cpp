// Tells whether Tk measures the window's pictographs in a font that has them: those above U+FFFF,
// and ✅, which lies within the 16-bit ranges of Wine's default font without a glyph there (❌
// too, but Symbola's is as wide as a box, so its width tells nothing).
// Each must be as wide in Tk's default font as in Symbola (Debian's fonts-symbola, which Wine
// offers to Windows programs and which has them), and not as wide as a character no font has.
#include <tk.h>

#include <cstdio>
#include <string>

#include "app/startup.hpp"
#include "ui/tk.hpp"

int main(int /*argc*/, char** argv) {
  Tcl_Interp* interp = zarnu::create_main_window(argv[0]);
  if (interp == nullptr) return 2;
  zarnu::tk::Interp root(interp);
  root.call({"font", "create", "symbola"});
  root.call({"font", "configure", "symbola", "-size",
             root.call({"font", "actual", "TkDefaultFont", "-size"}), "-family", "Symbola"});
  const std::string no_font = root.call({"font", "measure", "TkDefaultFont", "\U0010FFFD"});
  std::printf("a character no font has: %s\n", no_font.c_str());
  int status = 0;
  for (const char* pictograph : {"🔧", "📋", "🚀", "🔄", "✅"}) {
    const std::string in_default = root.call({"font", "measure", "TkDefaultFont", pictograph});
    const std::string in_symbola = root.call({"font", "measure", "symbola", pictograph});
    std::printf("%s default %s Symbola %s\n", pictograph, in_default.c_str(), in_symbola.c_str());
    if (in_default != in_symbola || in_default == no_font) status = 1;
  }
  zarnu::end_program(status);
}
