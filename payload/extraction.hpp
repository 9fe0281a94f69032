// Writing the embedded payloads out at start, without Tk: extract_files() hands in the build's
// constants, the tests their own.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

// Names of the two files in the private directory.
inline constexpr const char* kFirmwareFileName = "firmware.bin";
inline constexpr const char* kBossacFileName = "bossac.exe";

struct PayloadTexts {
  std::string_view firmware_base64;
  std::string_view bossac_base64;
};

// Where to look; asked for at the start of the extraction, so that a failure to find one counts
// as a failure of the extraction.
struct PayloadPlaces {
  std::function<std::filesystem::path()> system_temp;
  std::function<std::filesystem::path()> program_dir;
};

struct ExtractedFiles {
  std::optional<std::string> firmware_file;
  std::optional<std::string> bossac_path;
};

// Writes "firmware.bin" and "bossac.exe" into the user's private directory inside the system
// temp directory, or takes "bossac.exe" from the program directory when no tool is embedded.
// Reports each file, or the first failure, after which it stops, as a line on out. A path is
// given only for a file that holds its payload.
ExtractedFiles extract_payloads(const PayloadTexts& payloads, const PayloadPlaces& places,
                                std::ostream& out);

// Replaces target with the payload that the base64 text decodes to; what names it in a failure.
// Throws std::runtime_error or std::system_error when that fails.
void write_payload(const std::filesystem::path& target, std::string_view text,
                   std::string_view what, bool executable);
