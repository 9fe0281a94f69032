#include "payload/extraction.hpp"

#include <exception>
#include <stdexcept>

#include "payload/base64.hpp"
#include "payload/content_check.hpp"
#include "platform/temp_directory.hpp"

namespace fs = std::filesystem;

namespace {

// The payload is decoded as it is written, never held whole.
FileContent decoded(std::string_view text, std::string_view what) {
  return [text, what](const std::function<void(std::string_view)>& sink) {
    if (!base64::decode_pieces(text, sink)) {
      throw std::runtime_error(std::string(what) + ": ungültiger Base64-Text");
    }
  };
}

// A target that cannot be replaced (on Windows: a tool that still runs) is still good when it
// already holds the payload; any other content would be a stale or foreign file.
bool holds_payload(const fs::path& target, std::string_view text, std::string_view what,
                   bool executable) {
  return file_holds(target, base64::decoded_size(text), decoded(text, what), executable);
}

// What an earlier start left there, untouched since: nothing needs to be written.
bool already_in_place(const PreparedPayload& payload) {
  return is_own_private_file(payload.target, payload.executable) &&
         file_has_content(payload.target, base64::decoded_size(payload.base64), payload.hash);
}

PreparedPayload prepare(PreparedPayload payload) {
  if (already_in_place(payload)) return payload;
  try {
    payload.replacement.emplace(payload.target, decoded(payload.base64, payload.label),
                                payload.executable);
  } catch (const std::exception&) {
    if (!holds_payload(payload.target, payload.base64, payload.label, payload.executable)) throw;
  }
  return payload;
}

void prepare_all(const PayloadTexts& payloads, const FoundPlaces& places,
                 PreparedPayloads& prepared) {
  if (places.failure) throw std::runtime_error(*places.failure);
  // Made only when something goes into it, so the tool beside the program is found even when
  // the temp directory is unusable.
  std::optional<fs::path> private_dir;
  const auto target = [&](const char* name) {
    if (!private_dir) private_dir = private_temp_directory(places.system_temp);
    return *private_dir / name;
  };
  const struct {
    std::string_view base64;
    ContentHash hash;
    const char* name;
    const char* label;
    bool executable;
    std::optional<std::string> ExtractedFiles::*path;
  } kinds[] = {
      {payloads.firmware_base64, payloads.firmware_hash, kFirmwareFileName, "Firmware", false,
       &ExtractedFiles::firmware_file},
      {payloads.bossac_base64, payloads.bossac_hash, kBossacFileName, "Bossac", true,
       &ExtractedFiles::bossac_path},
  };
  for (const auto& kind : kinds) {
    if (kind.base64.empty()) continue;
    prepared.payloads.push_back(prepare(
        {kind.label, kind.path, kind.base64, kind.hash, kind.executable, target(kind.name)}));
  }
  if (payloads.bossac_base64.empty()) {
    if (const fs::path beside = places.program_dir / kBossacFileName; fs::exists(beside)) {
      prepared.tool_beside_program = beside;
    }
  }
}

void place(PreparedPayload& payload) {
  if (!payload.replacement) return;
  try {
    payload.replacement->place();
  } catch (const std::exception&) {
    if (!holds_payload(payload.target, payload.base64, payload.label, payload.executable)) throw;
  }
}

}  // namespace

void write_payload(const fs::path& target, std::string_view text, std::string_view what,
                   bool executable) {
  try {
    replace_file(target, decoded(text, what), executable);
  } catch (const std::exception&) {
    if (!holds_payload(target, text, what, executable)) throw;
  }
}

FoundPlaces find_places(const PayloadPlaces& places) {
  FoundPlaces found;
  try {
    found.system_temp = places.system_temp();
    found.program_dir = places.program_dir();
  } catch (const std::exception& error) {
    found.failure = error.what();
  }
  return found;
}

PreparedPayloads prepare_payloads(const PayloadTexts& payloads, const FoundPlaces& places) {
  PreparedPayloads prepared;
  try {
    prepare_all(payloads, places, prepared);
  } catch (const std::exception& error) {
    prepared.failure = error.what();
  }
  return prepared;
}

ExtractedFiles place_payloads(PreparedPayloads& prepared, std::ostream& out) {
  ExtractedFiles files;
  try {
    for (PreparedPayload& payload : prepared.payloads) {
      place(payload);
      files.*payload.path = payload.target.string();
      out << payload.label << " extrahiert: " << base64::decoded_size(payload.base64) << " Bytes"
          << std::endl;
    }
    if (prepared.failure) throw std::runtime_error(*prepared.failure);
    if (prepared.tool_beside_program) files.bossac_path = prepared.tool_beside_program->string();
  } catch (const std::exception& error) {
    out << "Fehler beim Extrahieren: " << error.what() << std::endl;
  }
  return files;
}

ExtractedFiles extract_payloads(const PayloadTexts& payloads, const PayloadPlaces& places,
                                std::ostream& out) {
  PreparedPayloads prepared = prepare_payloads(payloads, find_places(places));
  return place_payloads(prepared, out);
}
