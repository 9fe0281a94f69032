// Draws the demo's step pictures: make_step_pictures <directory> writes 1.png to 4.png there.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <iterator>

#include "demo/step_pictures/drawings.hpp"
#include "demo/step_pictures/png_file.hpp"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <directory>\n", argv[0]);
    return 2;
  }
  try {
    const std::filesystem::path dir = argv[1];
    const zarnu::Canvas pictures[] = {zarnu::watch_switched_on(), zarnu::cable_plugged_in(),
                                      zarnu::button_held(), zarnu::update_mode()};
    for (int step = 1; step <= static_cast<int>(std::size(pictures)); ++step) {
      const zarnu::Canvas& picture = pictures[step - 1];
      zarnu::write_png(dir / (std::to_string(step) + ".png"), picture.width(), picture.height(),
                       picture.rgba());
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "make_step_pictures: %s\n", e.what());
    return 1;
  }
  return 0;
}
