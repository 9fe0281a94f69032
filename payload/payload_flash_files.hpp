// The update's files as this program carries them: checked against the build's hashes at each
// update, written anew where they differ, and handed to the tool through descriptors held open.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "payload/content_hash.hpp"
#include "platform/unique_fd.hpp"
#include "update/flash_files.hpp"

// One of the two files: carried as base64 text with the hash of its bytes, or, when the text is
// empty, not carried at all, and then the file that start-up found is used as it is.
struct CarriedFile {
  std::string_view base64;
  ContentHash hash;
  std::function<std::optional<std::string>()> found_at_start;
};

class PayloadFlashFiles : public FlashFiles {
 public:
  // system_temp is asked at each prepare, as at start-up.
  PayloadFlashFiles(CarriedFile firmware, CarriedFile bossac,
                    std::function<std::filesystem::path()> system_temp);
  FlashFilePaths prepare() override;

 private:
  struct Slot {
    CarriedFile carried;
    const char* file_name;
    const char* label;
    bool executable;
    const char* missing_text;
    UniqueFd held;
  };
  std::string prepare(Slot& slot);
  // The file opened and checked, or an invalid descriptor when it does not hold the payload.
  UniqueFd open_checked(const Slot& slot, const std::filesystem::path& file) const;

  Slot firmware_;
  Slot bossac_;
  std::function<std::filesystem::path()> system_temp_;
};
