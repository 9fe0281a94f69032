// Draws the program's desktop icon: make_program_icon <file> writes it there as a PNG.
#include <cstdio>
#include <exception>

#include "demo/step_pictures/drawings.hpp"
#include "demo/step_pictures/png_file.hpp"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <file>\n", argv[0]);
    return 2;
  }
  try {
    const Canvas icon = program_icon();
    write_png(argv[1], icon.width(), icon.height(), icon.rgba());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "make_program_icon: %s\n", e.what());
    return 1;
  }
  return 0;
}
