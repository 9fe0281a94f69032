#include "payload/extraction.hpp"

#include <exception>
#include <stdexcept>

#include "payload/base64.hpp"
#include "platform/files.hpp"
#include "platform/temp_directory.hpp"

namespace fs = std::filesystem;

// The payload is decoded as it is written, never held whole. A target that cannot be replaced
// (on Windows: a tool that still runs) is still good when it already holds the payload; any
// other content would be a stale or foreign file.
void write_payload(const fs::path& target, std::string_view text, std::string_view what,
                   bool executable) {
  const FileContent content = [&](const std::function<void(std::string_view)>& sink) {
    if (!base64::decode_pieces(text, sink)) {
      throw std::runtime_error(std::string(what) + ": ungültiger Base64-Text");
    }
  };
  try {
    replace_file(target, content, executable);
  } catch (const std::exception&) {
    if (!file_holds(target, base64::decoded_size(text), content, executable)) throw;
  }
}

namespace {

void extract(const PayloadTexts& payloads, const PayloadPlaces& places, std::ostream& out,
             ExtractedFiles& files) {
  const fs::path system_temp = places.system_temp();
  const fs::path program_dir = places.program_dir();
  // Made only when something goes into it, so the tool beside the program is found even when
  // the temp directory is unusable.
  std::optional<fs::path> private_dir;
  const auto target = [&](const char* name) {
    if (!private_dir) private_dir = private_temp_directory(system_temp);
    return *private_dir / name;
  };

  const struct {
    std::string_view base64;
    const char* name;
    const char* label;
    bool executable;
    std::optional<std::string> ExtractedFiles::*path;
  } kinds[] = {
      {payloads.firmware_base64, kFirmwareFileName, "Firmware", false,
       &ExtractedFiles::firmware_file},
      {payloads.bossac_base64, kBossacFileName, "Bossac", true, &ExtractedFiles::bossac_path},
  };
  for (const auto& kind : kinds) {
    if (kind.base64.empty()) continue;
    const fs::path file = target(kind.name);
    write_payload(file, kind.base64, kind.label, kind.executable);
    files.*kind.path = file.string();
    out << kind.label << " extrahiert: " << base64::decoded_size(kind.base64) << " Bytes"
        << std::endl;
  }
  if (payloads.bossac_base64.empty()) {
    if (const fs::path beside = program_dir / kBossacFileName; fs::exists(beside)) {
      files.bossac_path = beside.string();
    }
  }
}

}  // namespace

ExtractedFiles extract_payloads(const PayloadTexts& payloads, const PayloadPlaces& places,
                                std::ostream& out) {
  ExtractedFiles files;
  try {
    extract(payloads, places, out, files);
  } catch (const std::exception& error) {
    out << "Fehler beim Extrahieren: " << error.what() << std::endl;
  }
  return files;
}
