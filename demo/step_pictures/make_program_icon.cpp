// Draws the program's icon: make_program_icon <file> [<size>] writes it there as a PNG of
// size x size pixels (default 128).
#include <cstdio>
#include <exception>
#include <stdexcept>
#include <string>

#include "demo/step_pictures/drawings.hpp"
#include "demo/step_pictures/png_file.hpp"

int main(int argc, char** argv) {
  if (argc != 2 && argc != 3) {
    std::fprintf(stderr, "usage: %s <file> [<size>]\n", argv[0]);
    return 2;
  }
  try {
    const int size = argc == 3 ? std::stoi(argv[2]) : 128;
    if (size < 1 || size > 256) throw std::out_of_range("size outside 1 to 256");
    const zarnu::Canvas icon = zarnu::program_icon(size);
    zarnu::write_png(argv[1], icon.width(), icon.height(), icon.rgba());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "make_program_icon: %s\n", e.what());
    return 1;
  }
  return 0;
}
