/*
 * Gives each user a directory of their own inside the system's temp directory, created on demand
 * and returned only once owner, type and mode have been checked.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>
#include <string>
#include <system_error>

#include "platform/temp_directory.hpp"

namespace fs = std::filesystem;

namespace {

[[noreturn]] void throw_errno(int error, const std::string& what) {
  throw std::system_error(error, std::generic_category(), what);
}

}  // namespace

fs::path system_temp_directory() { return fs::temp_directory_path(); }

fs::path private_temp_directory(const fs::path& system_temp) {
  const uid_t user = ::geteuid();
  const fs::path dir = system_temp / ("zarnu-updater-" + std::to_string(user));
  // An existing directory is no error here, since an earlier call may have made it; the checks
  // below decide.
  if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) {
    throw_errno(errno, "kann " + dir.string() + " nicht anlegen");
  }
  struct stat info {};
  // lstat looks at a link itself; stat would follow it and hide it from the next check.
  if (::lstat(dir.c_str(), &info) != 0)
    throw_errno(errno, "kann " + dir.string() + " nicht prüfen");
  if (S_ISLNK(info.st_mode)) throw std::runtime_error(dir.string() + " ist ein Link");
  if (!S_ISDIR(info.st_mode)) throw std::runtime_error(dir.string() + " ist kein Verzeichnis");
  if (info.st_uid != user) {
    throw std::runtime_error(dir.string() + " gehört einem anderen Benutzer");
  }
  // Mode 0750 leaves 0050 here and is refused.
  if ((info.st_mode & (S_IRWXG | S_IRWXO)) != 0) {
    throw std::runtime_error(dir.string() + " ist für andere Benutzer zugänglich");
  }
  return dir;
}
