// Writes the deterministic sample firmware image that the tests and the demo flash.
#include <cstdio>
#include <exception>

#include "sim/atomic_file.hpp"
#include "sim/firmware_image.hpp"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make-sample-firmware OUTPUT\n");
    return 2;
  }
  try {
    sim::write_file_atomically(argv[1], sim::make_image(sim::kSampleFirmwareImage));
  } catch (const std::exception& error) {
    std::fprintf(stderr, "make-sample-firmware: %s\n", error.what());
    return 1;
  }
  return 0;
}
