#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "platform/errno_text.hpp"
#include "platform/temp_directory.hpp"

namespace zarnu {

namespace fs = std::filesystem;

namespace {

[[noreturn]] void throw_errno(int error, const std::string& what) {
  throw std::runtime_error(what + ": " + german_errno_text(error));
}

// Searchable directories only: a file, a missing path or a closed directory cannot hold ours.
bool usable_directory(const fs::path& dir) {
  struct stat info {};
  return ::stat(dir.c_str(), &info) == 0 && S_ISDIR(info.st_mode) &&
         ::access(dir.c_str(), X_OK) == 0;
}

// A directory that mkdtemp made beside usual at an earlier start, if one is still there and the
// user's alone; the first by name, so that instances started at once agree.
std::optional<fs::path> earlier_fresh_directory(const fs::path& usual) {
  constexpr std::size_t kRandomPart = 6;  // the XXXXXX of mkdtemp
  const std::string prefix = usual.filename().string() + "-";
  std::optional<fs::path> found;
  std::error_code error;
  for (fs::directory_iterator entry(usual.parent_path(), error), end; !error && entry != end;
       entry.increment(error)) {
    const fs::path& candidate = entry->path();
    const std::string name = candidate.filename().string();
    if (name.size() == prefix.size() + kRandomPart && name.starts_with(prefix) &&
        is_own_private_directory(candidate) && (!found || candidate < *found)) {
      found = candidate;
    }
  }
  return found;
}

}  // namespace

fs::path system_temp_directory(std::vector<std::string>& notes) {
  // The variables libstdc++'s temp_directory_path() reads, in its order.
  for (const char* name : {"TMPDIR", "TMP", "TEMP", "TEMPDIR"}) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') continue;
    if (usable_directory(value)) return value;
    notes.push_back(std::string(name) + "=" + value + " ist kein nutzbares Verzeichnis, " +
                    "es gilt /tmp");
    break;
  }
  return "/tmp";
}

std::optional<fs::path> user_runtime_directory() {
  const char* value = std::getenv("XDG_RUNTIME_DIR");
  if (value == nullptr || *value == '\0') return std::nullopt;
  return fs::path(value);
}

bool is_own_private_directory(const fs::path& dir) {
  struct stat info {};
  return ::lstat(dir.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::geteuid() &&
         (info.st_mode & (S_IRWXG | S_IRWXO)) == 0;
}

fs::path checked_private_directory(const fs::path& dir) {
  if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) {
    throw_errno(errno, "kann " + dir.string() + " nicht anlegen");
  }
  struct stat info {};
  if (::lstat(dir.c_str(), &info) != 0)
    throw_errno(errno, "kann " + dir.string() + " nicht prüfen");
  if (S_ISLNK(info.st_mode)) throw std::runtime_error(dir.string() + " ist ein Link");
  if (!S_ISDIR(info.st_mode)) throw std::runtime_error(dir.string() + " ist kein Verzeichnis");
  if (info.st_uid != ::geteuid()) {
    throw std::runtime_error(dir.string() + " gehört einem anderen Benutzer");
  }
  if ((info.st_mode & (S_IRWXG | S_IRWXO)) != 0) {
    throw std::runtime_error(dir.string() + " ist für andere Benutzer zugänglich");
  }
  return dir;
}

fs::path private_temp_directory(const fs::path& system_temp) {
  return checked_private_directory(system_temp / ("zarnu-updater-" + std::to_string(::geteuid())));
}

PrivateDirectory private_directory(const std::optional<fs::path>& runtime_dir,
                                   const fs::path& system_temp) {
  if (runtime_dir && is_own_private_directory(*runtime_dir)) {
    return {checked_private_directory(*runtime_dir / "zarnu-updater"), std::nullopt};
  }
  const fs::path usual = system_temp / ("zarnu-updater-" + std::to_string(::geteuid()));
  std::string refusal;
  try {
    return {checked_private_directory(usual), std::nullopt};
  } catch (const std::runtime_error& e) {
    refusal = e.what();
  }
  // Somebody else may own the usual name: a directory no other user can know takes its place,
  // the one of an earlier start where there is one, so that starts do not leave one each.
  std::optional<fs::path> fresh = earlier_fresh_directory(usual);
  if (!fresh) {
    std::string made = usual.string() + "-XXXXXX";
    if (::mkdtemp(made.data()) == nullptr) throw std::runtime_error(refusal);
    fresh = made;
  }
  return {*fresh, refusal + "; die Dateien kommen nach " + fresh->string()};
}

}  // namespace zarnu
