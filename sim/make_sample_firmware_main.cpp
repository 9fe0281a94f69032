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
    zarnu::sim::write_file_atomically(argv[1],
                                      zarnu::sim::make_image(zarnu::sim::kSampleFirmwareImage));
  } catch (const std::exception& error) {
    std::fprintf(stderr, "make-sample-firmware: %s\n", error.what());
    return 1;
  }
  return 0;
}
