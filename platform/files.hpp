// Files of the updater's start-up, written so that no reader sees half of one. Failures throw
// std::system_error or std::runtime_error with a text that names the path.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/tool_runner.hpp"
#include "platform/unique_fd.hpp"

namespace zarnu {

// What goes into a file, handed to the sink piece by piece; it may throw, which abandons the file.
using FileContent = std::function<void(const std::function<void(std::string_view)>& sink)>;

// A new file for target that holds content: written beside it under a fresh name and moved over
// it by place(), so a link in its place is replaced, never followed, and a reader of target sees
// either the old file or the whole new one. executable gives the owner the execute bit. Removed
// again when dropped unplaced.
class ReplacementFile {
 public:
  ReplacementFile(const std::filesystem::path& target, const FileContent& content, bool executable);
  ~ReplacementFile();
  ReplacementFile(ReplacementFile&& other) noexcept;
  ReplacementFile& operator=(ReplacementFile&&) = delete;

  void place();

 private:
  void discard() noexcept;

  std::filesystem::path target_;
  // Empty once placed or moved from.
  std::filesystem::path written_;
};

// Writes the new file and moves it into place at once.
void replace_file(const std::filesystem::path& target, const FileContent& content, bool executable);

// Whether file is a regular file (a link is not followed) as replace_file leaves one: the current
// user's, with the permissions it gives and no others.
bool is_own_private_file(const std::filesystem::path& file, bool executable);

// Hands the bytes of file to sink, piece by piece, if it is a regular file of exactly size bytes.
// A link is not followed, and a FIFO or device is never read. Returns false for anything else
// and when the file cannot be read whole.
bool read_regular_file(const std::filesystem::path& file, std::uint64_t size,
                       const std::function<void(std::string_view)>& sink);

// The same for a file already open on fd, read from its start (its offset is left alone).
bool read_regular_file(int fd, std::uint64_t size,
                       const std::function<void(std::string_view)>& sink);

// A regular file opened for reading, and its size at that moment.
struct OpenFile {
  UniqueFd fd;
  std::uint64_t size = 0;
};

// The file opened for reading if it is a regular file (a link to one counts); none for anything
// else. Never waits on a FIFO or a device.
std::optional<OpenFile> open_regular_file(const std::filesystem::path& file);

// The next count bytes of the file open on fd, from its position on (fewer only at its end);
// none when it cannot be read.
std::optional<std::string> read_next(int fd, std::size_t count);

// Opens file for reading only, without following a link or waiting on a FIFO; -1 when it cannot
// be opened.
int open_for_reading(const std::filesystem::path& file);

// Whether the file open on fd belongs to the current user, who may run it.
bool runnable_by_owner(int fd);

// What the tool is given of a file: a name that stays valid for the tool's whole run, whatever
// becomes of this program, for bytes that nobody can change any more, and what the tool must
// inherit for that name.
struct ToolFile {
  UniqueFd held;
  std::string path;
  std::optional<InheritedFile> inherited;
};

// The file open on fd as the tool gets it; check held, not fd, for what the tool will read.
// Linux: a sealed copy in memory (memfd: no write, no growing, no shrinking, no new seals), named
// /dev/fd/<number> for the tool, which inherits it under that number; executable lets it be run,
// and a system that forbids running such a copy gets a German refusal. Windows: the file itself,
// held open against writers, under its own path. Throws std::runtime_error.
ToolFile file_for_tool(UniqueFd fd, bool executable, int number);

}  // namespace zarnu
