// Writing the embedded payloads out at start, without Tk: extract_files() hands in the build's
// constants, the tests their own.
//
// The work comes in two halves, so that the writing can overlap with Tk's start on another
// thread: prepare_payloads() writes each payload that is not already in place into a new file
// beside its target; place_payloads() renames them into place and reports, as if it had all
// happened at that moment.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "payload/content_hash.hpp"
#include "platform/files.hpp"

// Names of the two files in the private directory.
inline constexpr const char* kFirmwareFileName = "firmware.bin";
inline constexpr const char* kBossacFileName = "bossac.exe";

struct PayloadTexts {
  std::string_view firmware_base64;
  std::string_view bossac_base64;
  // Of the decoded texts: a file at the target that holds its payload already is kept as it is.
  ContentHash firmware_hash{};
  ContentHash bossac_hash{};
};

// Where to look.
struct PayloadPlaces {
  std::function<std::filesystem::path()> system_temp;
  std::function<std::filesystem::path()> program_dir;
};

// The places, looked up at once before any thread starts: the lookups read the environment,
// which Tcl changes while it starts. A failure to find one is the extraction's failure.
struct FoundPlaces {
  std::filesystem::path system_temp;
  std::filesystem::path program_dir;
  std::optional<std::string> failure;
};

FoundPlaces find_places(const PayloadPlaces& places);

struct ExtractedFiles {
  std::optional<std::string> firmware_file;
  std::optional<std::string> bossac_path;
};

// One payload, written and ready to be put in place.
struct PreparedPayload {
  std::string_view label;  // "Firmware", "Bossac"
  std::optional<std::string> ExtractedFiles::*path;
  std::string_view base64;
  ContentHash hash;
  bool executable;
  std::filesystem::path target;
  // None where the target holds the payload already.
  std::optional<ReplacementFile> replacement{};
};

struct PreparedPayloads {
  // In order, up to the first failure.
  std::vector<PreparedPayload> payloads;
  std::optional<std::string> failure;
  // No tool embedded: the one beside the program, where there is one.
  std::optional<std::filesystem::path> tool_beside_program;
};

// Writes what "firmware.bin" and "bossac.exe" in the user's private directory inside the system
// temp directory are to hold, or looks for "bossac.exe" in the program directory when no tool is
// embedded. Stops at the first failure. Safe on any thread.
PreparedPayloads prepare_payloads(const PayloadTexts& payloads, const FoundPlaces& places);

// Puts the prepared files in place in order and reports each, or the first failure, after which
// it stops, as a line on out. A path is given only for a file that holds its payload.
ExtractedFiles place_payloads(PreparedPayloads& prepared, std::ostream& out);

// Both halves at once.
ExtractedFiles extract_payloads(const PayloadTexts& payloads, const PayloadPlaces& places,
                                std::ostream& out);

// Replaces target with the payload that the base64 text decodes to; what names it in a failure.
// Throws std::runtime_error or std::system_error when that fails.
void write_payload(const std::filesystem::path& target, std::string_view text,
                   std::string_view what, bool executable);
