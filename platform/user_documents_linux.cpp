/*
 * Finds the documents folder, describes the system and saves files on POSIX systems.
 * documents_folder() and system_name() both read KEY=value files through quoted_value() and fall
 * back to simpler answers when a file, key or folder is missing. save_user_file() first turns down
 * a regular file without write permission, then leaves the writing to replace_file().
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "platform/errno_text.hpp"
#include "platform/files.hpp"
#include "platform/user_documents.hpp"

namespace zarnu {

namespace fs = std::filesystem;

namespace {

// An unset variable and an empty one look the same to callers.
std::string environment(const char* name) {
  const char* value = std::getenv(name);
  return value == nullptr ? "" : value;
}

// The value of KEY="..." in a shell-style file such as user-dirs.dirs or os-release.
std::optional<std::string> quoted_value(const fs::path& file, std::string_view key) {
  // A file that cannot be opened ends the loop at once and so counts as having no such key.
  std::ifstream in(file);
  std::string line;
  while (std::getline(in, line)) {
    // The '=' must follow the key directly, so a longer key with the same beginning does not
    // match. The size test keeps the index in range.
    if (!line.starts_with(key) || line.size() < key.size() + 1 || line[key.size()] != '=') continue;
    std::string value = line.substr(key.size() + 1);
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
      value = value.substr(1, value.size() - 2);
    }
    return value;
  }
  return std::nullopt;
}

bool is_directory(const fs::path& dir) {
  // With an error code, a folder that cannot be examined counts as absent instead of throwing.
  std::error_code error;
  return !dir.empty() && fs::is_directory(dir, error);
}

}  // namespace

// As xdg-user-dirs keeps it: XDG_DOCUMENTS_DIR in user-dirs.dirs, "$HOME/..." meant literally.
std::optional<std::string> documents_folder() {
  const std::string home = environment("HOME");
  std::string config = environment("XDG_CONFIG_HOME");
  if (config.empty()) config = home + "/.config";
  if (std::optional<std::string> dir =
          quoted_value(fs::path(config) / "user-dirs.dirs", "XDG_DOCUMENTS_DIR")) {
    // "$HOME" is 5 characters: with HOME=/home/a, "$HOME/Texte" becomes "/home/a/Texte".
    if (dir->starts_with("$HOME")) dir = home + dir->substr(5);
    // A configured folder that does not exist falls through to Documents, then to the home
    // directory itself.
    if (is_directory(*dir)) return dir;
  }
  if (is_directory(home + "/Documents")) return home + "/Documents";
  if (is_directory(home)) return home;
  return std::nullopt;
}

std::string_view text_line_end() { return "\n"; }

std::string system_name() {
  std::string name = quoted_value("/etc/os-release", "PRETTY_NAME").value_or("Linux");
  struct utsname kernel {};
  if (::uname(&kernel) == 0) {
    name += std::string(", ") + kernel.sysname + " " + kernel.release + " " + kernel.machine;
  }
  return name;
}

std::tm local_time(std::time_t when) {
  std::tm parts{};
  ::localtime_r(&when, &parts);
  return parts;
}

void save_user_file(std::string_view target, std::string_view content) {
  const fs::path path{std::string(target)};
  // lstat does not follow links, so a symbolic link, like a missing target, skips the permission
  // check.
  struct stat info {};
  // The rename would replace a read-only file as readily as any other.
  if (::lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
      ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0) {
    throw std::runtime_error("kann " + path.string() +
                             " nicht schreiben: " + german_errno_text(errno));
  }
  replace_file(
      path, [&](const auto& sink) { sink(content); }, false);
}

}  // namespace zarnu
