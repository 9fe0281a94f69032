// The two files the update hands to the flash tool, checked just before the watch is touched.
#pragma once

#include <stdexcept>
#include <string>

struct FlashFilePaths {
  std::string firmware;
  std::string bossac;
};

// A file could not be made to hold what the program carries; what() is the text to show.
class FlashFileMissing : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class FlashFiles {
 public:
  virtual ~FlashFiles() = default;
  // Checks both files again and writes anew one that differs. Returns the paths to give the
  // tool, which keep to what was checked as long as this object lives or until the next call.
  // Throws FlashFileMissing with "Firmware nicht gefunden!" or "Flash-Tool nicht gefunden!".
  virtual FlashFilePaths prepare() = 0;
};
