#include "payload/payload_flash_files.hpp"

#include "payload/base64.hpp"
#include "payload/content_check.hpp"
#include "payload/extraction.hpp"
#include "platform/files.hpp"
#include "platform/temp_directory.hpp"

namespace fs = std::filesystem;

PayloadFlashFiles::PayloadFlashFiles(CarriedFile firmware, CarriedFile bossac,
                                     std::function<fs::path()> system_temp)
    : firmware_{std::move(firmware),
                kFirmwareFileName,
                "Firmware",
                false,
                "Firmware nicht gefunden!",
                {}},
      bossac_{std::move(bossac), kBossacFileName, "Bossac", true, "Flash-Tool nicht gefunden!", {}},
      system_temp_(std::move(system_temp)) {}

FlashFilePaths PayloadFlashFiles::prepare() {
  std::string firmware = prepare(firmware_);
  std::string bossac = prepare(bossac_);
  return {std::move(firmware), std::move(bossac)};
}

UniqueFd PayloadFlashFiles::open_checked(const Slot& slot, const fs::path& file) const {
  UniqueFd fd(open_for_reading(file));
  if (!fd.valid()) return fd;
  const bool holds_payload =
      file_has_content(fd.get(), base64::decoded_size(slot.carried.base64), slot.carried.hash) &&
      (!slot.executable || runnable_by_owner(fd.get()));
  if (!holds_payload) fd.reset();
  return fd;
}

// Another build of the program, or another user where the temp directory lets him, may have put
// something else in the file's place since start-up: the tool is only ever given what was
// checked, through the descriptor the check read.
std::string PayloadFlashFiles::prepare(Slot& slot) {
  slot.held.reset();
  if (slot.carried.base64.empty()) {
    if (std::optional<std::string> found = slot.carried.found_at_start()) return *found;
    throw FlashFileMissing(slot.missing_text);
  }
  try {
    const fs::path file = private_temp_directory(system_temp_()) / slot.file_name;
    slot.held = open_checked(slot, file);
    if (!slot.held.valid()) {
      write_payload(file, slot.carried.base64, slot.label, slot.executable);
      slot.held = open_checked(slot, file);
    }
  } catch (const std::exception&) {
    slot.held.reset();
  }
  if (!slot.held.valid()) throw FlashFileMissing(slot.missing_text);
  return path_of_open_file(slot.held.get());
}
