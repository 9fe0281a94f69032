// The firmware image and the flash tool that the program carries, as one component. main makes it
// first thing; it writes both files into the user's private directory on a thread of its own
// while Tk starts. The window's constructor takes the result where its step stands
// (finish_extraction), so the lines come out as if it had all happened there, and each update
// has the files checked again and handed to the tool (prepare).
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "payload/content_hash.hpp"
#include "platform/files.hpp"
#include "update/flash_files.hpp"

namespace zarnu {

// Names of the two files in the private directory.
inline constexpr const char* kFirmwareFileName = "firmware.bin";
inline constexpr const char* kBossacFileName = "bossac.exe";

// The build's two payloads as the program carries them; each one's part is a Payload below.
struct Payloads {
  std::string_view firmware_base64;
  std::string_view bossac_base64;
  // Of the decoded texts: a file that holds its payload already is kept as it is.
  ContentHash firmware_hash{};
  ContentHash bossac_hash{};
};

// Where to look; asked once, by the constructor, on the thread that makes the component: the
// lookups read the environment, which Tcl changes while it starts.
struct PayloadPlaces {
  // The user's runtime directory, or none.
  std::function<std::optional<std::filesystem::path>()> runtime_dir;
  // The temp directory; lines for standard output about what was passed over go into notes.
  std::function<std::filesystem::path(std::vector<std::string>& notes)> system_temp;
  std::function<std::filesystem::path()> program_dir;
};

// The build's payloads and the system's places: what main hands in.
Payloads embedded_payloads();
PayloadPlaces system_places();

struct ExtractedFiles {
  std::optional<std::string> firmware_file;
  std::optional<std::string> bossac_path;
  // Why the extraction stopped, in German; none when it did not.
  std::optional<std::string> failure;
};

class CarriedFiles : public FlashFiles {
 public:
  // Finds the places and the private directory, then writes what is not already in place
  // ("firmware.bin", "bossac.exe") on a thread of its own. Without a tool to carry, "bossac.exe"
  // in the program directory is looked for instead.
  CarriedFiles(const Payloads& payloads, const PayloadPlaces& places);
  ~CarriedFiles() override;
  CarriedFiles(const CarriedFiles&) = delete;
  CarriedFiles& operator=(const CarriedFiles&) = delete;

  // The user's private directory, where one could be had.
  const std::optional<std::filesystem::path>& private_directory() const { return directory_; }

  // Waits for the writing, puts the files in place in order and reports each, or the first
  // failure after which it stops, as a line on out (after any notes on the places). A path is
  // given only for a file that holds its payload. Once; later calls report nothing.
  ExtractedFiles finish_extraction(std::ostream& out);

  // Both files checked again, written anew where they differ, and handed to the tool as sealed
  // copies (see file_for_tool) that this object holds until the next call.
  ToolFiles prepare(const std::optional<std::string>& firmware_file,
                    const std::optional<std::string>& bossac_path) override;

  // One of the two payloads.
  struct Payload {
    const char* label;  // "Firmware", "Bossac"
    std::string_view base64;
    ContentHash hash;
    const char* file_name;
    bool executable;
    std::string_view missing_text;
    std::optional<std::string> ExtractedFiles::*path;
    // The tool's descriptor number for its copy.
    int tool_number;
  };

 private:
  // One payload written on the thread, ready to be put in place.
  struct Written {
    const Payload* payload;
    std::filesystem::path target;
    std::optional<ReplacementFile> replacement;  // none where the target holds it already
  };

  void write_all();
  ToolFile hand_over(const Payload& payload, const std::optional<std::string>& found) const;

  Payload firmware_;
  Payload bossac_;
  std::filesystem::path program_dir_;
  std::optional<std::filesystem::path> directory_;
  std::vector<std::string> notes_;
  std::optional<std::string> places_failure_;
  std::optional<std::string> directory_failure_;
  // Written by the thread, read only after it was joined.
  std::vector<Written> written_;
  std::optional<std::string> write_failure_;
  std::optional<std::filesystem::path> tool_beside_program_;
  std::thread thread_;
  bool finished_ = false;
  ExtractedFiles extracted_;
  std::optional<ToolFile> firmware_held_, bossac_held_;
};

}  // namespace zarnu
