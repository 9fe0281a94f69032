#include "payload/carried_files.hpp"

#include <exception>
#include <stdexcept>
#include <system_error>
#include <utility>

#include "payload/base64.hpp"
#include "payload/content_check.hpp"
#include "platform/temp_directory.hpp"
#include "update/messages.hpp"

namespace zarnu {

namespace fs = std::filesystem;

namespace {

// The descriptor numbers under which the tool inherits its two copies.
constexpr int kFirmwareNumber = 3;
constexpr int kBossacNumber = 4;

using Payload = CarriedFiles::Payload;

// The payload is decoded as it is written, never held whole.
FileContent decoded(const Payload& payload) {
  return [&payload](const std::function<void(std::string_view)>& sink) {
    if (!base64::decode_pieces(payload.base64, sink)) {
      throw std::runtime_error(std::string(payload.label) + ": ungültiger Base64-Text");
    }
  };
}

// Whether the file open on fd holds the payload's bytes and, for the tool, may be run.
bool holds(const Payload& payload, int fd) {
  return file_has_content(fd, base64::decoded_size(payload.base64), payload.hash) &&
         (!payload.executable || runnable_by_owner(fd));
}

bool file_holds(const Payload& payload, const fs::path& file) {
  const UniqueFd fd(open_for_reading(file));
  return fd.valid() && holds(payload, fd.get());
}

// What an earlier start left at target, untouched since, down to its permissions: nothing needs
// to be written.
bool in_place(const Payload& payload, const fs::path& target) {
  return is_own_private_file(target, payload.executable) && file_holds(payload, target);
}

// Runs step, which makes target hold the payload; a target that cannot be replaced (on Windows:
// a tool that still runs) is still good when it holds the payload already.
template <typename Step>
void unless_holding(const Payload& payload, const fs::path& target, Step step) {
  try {
    step();
  } catch (const std::exception&) {
    if (!file_holds(payload, target)) throw;
  }
}

}  // namespace

CarriedFiles::CarriedFiles(const Payloads& payloads, const PayloadPlaces& places)
    : firmware_{"Firmware",
                payloads.firmware_base64,
                payloads.firmware_hash,
                kFirmwareFileName,
                false,
                kFirmwareNotFound,
                &ExtractedFiles::firmware_file,
                kFirmwareNumber},
      bossac_{"Bossac", payloads.bossac_base64, payloads.bossac_hash,         kBossacFileName,
              true,     kToolNotFound,          &ExtractedFiles::bossac_path, kBossacNumber} {
  std::optional<fs::path> runtime_dir;
  fs::path system_temp;
  try {
    runtime_dir = places.runtime_dir();
    system_temp = places.system_temp(notes_);
    program_dir_ = places.program_dir();
  } catch (const std::exception& error) {
    places_failure_ = error.what();
  }
  if (!places_failure_) {
    try {
      PrivateDirectory found = zarnu::private_directory(runtime_dir, system_temp);
      directory_ = std::move(found.path);
      if (found.note) notes_.push_back("Privates Verzeichnis: " + *found.note);
    } catch (const std::exception& error) {
      directory_failure_ = error.what();
    }
  }
  try {
    thread_ = std::thread([this] { write_all(); });
  } catch (const std::system_error&) {
    write_all();  // no thread to be had: the files are written all the same, only now
  }
}

CarriedFiles::~CarriedFiles() {
  if (thread_.joinable()) thread_.join();
}

// Stops at the first failure. The private directory is needed only for what goes into it: the
// tool beside the program is found even when there is none.
void CarriedFiles::write_all() {
  try {
    if (places_failure_) throw std::runtime_error(*places_failure_);
    for (const Payload* payload : {&firmware_, &bossac_}) {
      if (payload->base64.empty()) continue;
      if (!directory_) throw std::runtime_error(directory_failure_.value_or(""));
      Written written{payload, *directory_ / payload->file_name, {}};
      if (!in_place(*payload, written.target)) {
        unless_holding(*payload, written.target, [&] {
          written.replacement.emplace(written.target, decoded(*payload), payload->executable);
        });
      }
      written_.push_back(std::move(written));
    }
    if (bossac_.base64.empty()) {
      // One that cannot even be looked at counts as missing, as the press will then say.
      std::error_code unreadable;
      if (const fs::path beside = program_dir_ / kBossacFileName; fs::exists(beside, unreadable)) {
        tool_beside_program_ = beside;
      }
    }
  } catch (const std::exception& error) {
    write_failure_ = error.what();
  }
}

ExtractedFiles CarriedFiles::finish_extraction(std::ostream& out) {
  if (thread_.joinable()) thread_.join();
  if (finished_) return extracted_;
  finished_ = true;
  for (const std::string& note : notes_) out << note << std::endl;
  try {
    for (Written& written : written_) {
      if (written.replacement) {
        unless_holding(*written.payload, written.target, [&] { written.replacement->place(); });
      }
      extracted_.*written.payload->path = written.target.string();
      out << written.payload->label
          << " extrahiert: " << base64::decoded_size(written.payload->base64) << " Bytes"
          << std::endl;
    }
    if (write_failure_) throw std::runtime_error(*write_failure_);
    if (tool_beside_program_) extracted_.bossac_path = tool_beside_program_->string();
  } catch (const std::exception& error) {
    extracted_.failure = error.what();
    out << "Fehler beim Extrahieren: " << error.what() << std::endl;
  }
  written_.clear();
  return extracted_;
}

// Another build of the program, or a link into the file from elsewhere, may have changed its
// bytes since start-up: the tool only ever gets a sealed copy, and that copy is what is checked.
ToolFile CarriedFiles::hand_over(const Payload& payload,
                                 const std::optional<std::string>& found) const {
  if (payload.base64.empty()) {
    if (!found) throw FlashFileMissing(std::string(payload.missing_text));
    return {UniqueFd(), *found, std::nullopt};
  }
  fs::path file;
  try {
    if (!directory_) throw std::runtime_error("kein privates Verzeichnis");
    file = checked_private_directory(*directory_) / payload.file_name;
    if (!in_place(payload, file)) replace_file(file, decoded(payload), payload.executable);
  } catch (const std::exception&) {
    throw FlashFileMissing(std::string(payload.missing_text));
  }
  UniqueFd opened(open_for_reading(file));
  if (!opened.valid()) throw FlashFileMissing(std::string(payload.missing_text));
  ToolFile handed = file_for_tool(std::move(opened), payload.executable, payload.tool_number);
  if (!holds(payload, handed.held.get())) throw FlashFileMissing(std::string(payload.missing_text));
  return handed;
}

ToolFiles CarriedFiles::prepare(const std::optional<std::string>& firmware_file,
                                const std::optional<std::string>& bossac_path) {
  firmware_held_.reset();
  bossac_held_.reset();
  firmware_held_ = hand_over(firmware_, firmware_file);
  bossac_held_ = hand_over(bossac_, bossac_path);
  ToolFiles paths{firmware_held_->path, bossac_held_->path, {}};
  for (const ToolFile* file : {&*firmware_held_, &*bossac_held_}) {
    if (file->inherited) paths.inherited.push_back(*file->inherited);
  }
  return paths;
}

}  // namespace zarnu
