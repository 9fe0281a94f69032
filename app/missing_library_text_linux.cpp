#include "app/missing_library_text.hpp"

namespace zarnu {

// stb_image is built into the program; pixman is the one shared library of the pictures.
std::string_view missing_image_library_text() {
  return "Die Bildbibliothek pixman ist nicht installiert oder nicht nutzbar.\n\n"
         "Installieren Sie sie zum Beispiel mit:\n"
         "sudo apt-get install --reinstall libpixman-1-0";
}

}  // namespace zarnu
