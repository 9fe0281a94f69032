// Where the payloads are written: a directory of the current user that no other user can take.
// Failures throw std::runtime_error with a German text that names the path.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace zarnu {

// The system's directory for temporary files. On Linux TMPDIR (and its usual alternatives)
// counts only where it names a directory: an empty value is as if unset, any other unusable one
// is passed over with a line for standard output added to notes.
std::filesystem::path system_temp_directory(std::vector<std::string>& notes);

// The user's own directory for runtime files (XDG_RUNTIME_DIR on Linux, an empty value counts
// as unset), whoever it belongs to; none where there is none.
std::optional<std::filesystem::path> user_runtime_directory();

// Whether dir is a real directory (not a link) of the current user, closed to everybody else.
bool is_own_private_directory(const std::filesystem::path& dir);

// dir, created if missing, once it has proved to be the current user's alone: one that already
// exists is used only if it is a real directory (not a link), owned by the user and closed to
// everybody else, since another user could have planted it to read or swap what goes into it.
std::filesystem::path checked_private_directory(const std::filesystem::path& dir);

// The per-user directory inside system_temp ("zarnu-updater-<uid>"; on Windows, where the temp
// directory is the user's own, "zarnu-updater"), checked as above.
std::filesystem::path private_temp_directory(const std::filesystem::path& system_temp);

struct PrivateDirectory {
  std::filesystem::path path;
  // A line for standard output where the directory is not the usual one.
  std::optional<std::string> note;
};

// The directory the payloads go into: runtime_dir/zarnu-updater where runtime_dir is the user's
// own, else the per-user directory inside system_temp, else (its name taken by somebody else) a
// private directory beside it: the one an earlier start made there, or a fresh one.
PrivateDirectory private_directory(const std::optional<std::filesystem::path>& runtime_dir,
                                   const std::filesystem::path& system_temp);

}  // namespace zarnu
