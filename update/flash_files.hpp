// The two files the update hands to the flash tool, checked just before the watch is touched.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/tool_runner.hpp"

namespace zarnu {

// Both files as the tool is handed them; each one's part is a ToolFile (platform/files.hpp).
struct ToolFiles {
  std::string firmware;
  std::string bossac;
  // What every run of the tool must inherit for these paths to lead to the files.
  std::vector<InheritedFile> inherited;
};

// A file could not be made to hold what the program carries; what() is the text to show.
class FlashFileMissing : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class FlashFiles {
 public:
  virtual ~FlashFiles() = default;
  // Checks both files again and writes anew one that differs; a file the program does not carry
  // is used where start-up found it (firmware_file, bossac_path). Returns the paths to give the
  // tool, which keep to what was checked as long as this object lives or until the next call.
  // Throws FlashFileMissing with kFirmwareNotFound or kToolNotFound (update/messages.hpp).
  virtual ToolFiles prepare(const std::optional<std::string>& firmware_file,
                            const std::optional<std::string>& bossac_path) = 0;
};

}  // namespace zarnu
