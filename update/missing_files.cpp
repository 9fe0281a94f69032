/*
 * Tests the firmware first and then the tool, so when both are missing only the firmware is
 * reported.
 */
#include "update/missing_files.hpp"

#include <filesystem>
#include <string_view>
#include <system_error>

#include "platform/path_text.hpp"
#include "update/messages.hpp"

namespace zarnu {

namespace {

bool names_existing_file(const std::optional<std::string>& path) {
  std::error_code error;
  // An unset path counts as missing and is never dereferenced. With the error_code overload, a
  // path that cannot be examined makes exists return false instead of throwing.
  return path && std::filesystem::exists(path_from_utf8(*path), error);
}

std::string not_found(std::string_view text, const std::optional<std::string>& failure) {
  std::string message(text);
  if (failure) message += "\n\n" + *failure;
  return message;
}

}  // namespace

std::optional<std::string> missing_file_text(const std::optional<std::string>& firmware_file,
                                             const std::optional<std::string>& bossac_path,
                                             const std::optional<std::string>& extraction_failure) {
  if (!names_existing_file(firmware_file)) return not_found(kFirmwareNotFound, extraction_failure);
  if (!names_existing_file(bossac_path)) return not_found(kToolNotFound, extraction_failure);
  return std::nullopt;
}

}  // namespace zarnu
