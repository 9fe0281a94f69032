#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/errno_text.hpp"
#include "platform/port_lock_linux.hpp"
#include "platform/system_platform.hpp"
#include "platform/temp_directory.hpp"
#include "platform/unique_fd.hpp"

namespace zarnu {

namespace fs = std::filesystem;

namespace {

// How often a place that is replaced between opening and locking is tried again.
constexpr int kLockAttempts = 10;
// The numbers under which the tool inherits the lock and the claimed port; 3 and 4 are its files.
constexpr int kLockNumber = 5;
constexpr int kPortClaimNumber = 6;

std::string failure(const fs::path& place, const char* what) {
  return place.string() + " " + what + ": " + german_errno_text(errno);
}

// From the user database, not from HOME: every instance of the user finds the same one.
fs::path home_directory() {
  std::vector<char> buffer(16384);
  passwd entry{};
  passwd* found = nullptr;
  if (::getpwuid_r(::geteuid(), &entry, buffer.data(), buffer.size(), &found) != 0 ||
      found == nullptr || found->pw_dir == nullptr || *found->pw_dir == '\0') {
    throw std::runtime_error("kein Heimatverzeichnis für Benutzer " + std::to_string(::geteuid()));
  }
  return found->pw_dir;
}

// Whether the name still leads to the directory open on fd.
bool still_names(const fs::path& place, int fd) {
  struct stat named {
  }, held{};
  return ::lstat(place.c_str(), &named) == 0 && ::fstat(fd, &held) == 0 &&
         named.st_dev == held.st_dev && named.st_ino == held.st_ino;
}

}  // namespace

struct SystemUpdateLock::Held {
  UniqueFd fd;
  UniqueFd port;
};

SystemUpdateLock::SystemUpdateLock(std::function<fs::path()> place,
                                   std::function<void()> before_lock)
    : place_(std::move(place)), before_lock_(std::move(before_lock)) {}

SystemUpdateLock::~SystemUpdateLock() = default;

// The lock is on the directory itself, not on a file in it: a file can be deleted under a holder,
// and the next instance would lock a new one beside the old; a directory with the user's files in
// it cannot. Opened for reading only, so a read-only place serves as well.
bool SystemUpdateLock::try_lock() {
  for (int attempt = 0; attempt < kLockAttempts; ++attempt) {
    const fs::path place = place_();
    UniqueFd fd(::open(place.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!fd.valid()) throw std::runtime_error(failure(place, "lässt sich nicht öffnen"));
    before_lock_();
    // The lock goes with the open directory: it ends when the last descriptor is closed. The tool
    // is handed one (held_for_tool), so a flash that outlives the program still holds it.
    while (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0) {
      if (errno == EWOULDBLOCK) return false;
      if (errno != EINTR) throw std::runtime_error(failure(place, "lässt sich nicht sperren"));
    }
    if (still_names(place, fd.get())) {
      held_ = std::make_unique<Held>(Held{std::move(fd), UniqueFd()});
      return true;
    }
  }
  throw std::runtime_error("der Ort der Update-Sperre wird ständig ersetzt");
}

void SystemUpdateLock::unlock() { held_.reset(); }

// The claim file reaches every instance and every user, which a lock in a directory of the
// user's cannot. The reset signal asks the same claim.
bool SystemUpdateLock::try_claim_port(const std::string& device) {
  if (!held_) throw std::logic_error("port claimed without the update lock");
  UniqueFd claim = open_port_claim(device);
  if (!claim.valid()) return true;
  if (!take_port_lock(claim.get())) return false;
  held_->port = std::move(claim);
  return true;
}

void SystemUpdateLock::release_port() {
  if (held_) held_->port.reset();
}

std::vector<InheritedFile> SystemUpdateLock::held_for_tool() const {
  std::vector<InheritedFile> inherited;
  if (!held_) return inherited;
  inherited.push_back({held_->fd.get(), kLockNumber});
  if (held_->port.valid()) inherited.push_back({held_->port.get(), kPortClaimNumber});
  return inherited;
}

// The home directory, or where the user has none that can be written, the directory the files
// go into: already proved to be the user's own, it exists wherever an update can run at all.
fs::path update_lock_place() {
  if (const std::optional<fs::path> runtime = user_runtime_directory();
      runtime && is_own_private_directory(*runtime)) {
    return checked_private_directory(*runtime / "zarnu-updater");
  }
  // Where a login session has one, even when the variable did not reach this program.
  if (const fs::path run_user = "/run/user/" + std::to_string(::geteuid());
      is_own_private_directory(run_user)) {
    return checked_private_directory(run_user / "zarnu-updater");
  }
  std::string home_failure;
  try {
    return checked_private_directory(home_directory() / ".zarnu-updater");
  } catch (const std::exception& e) {
    home_failure = e.what();
  }
  try {
    std::vector<std::string> notes;
    return private_directory(std::nullopt, system_temp_directory(notes)).path;
  } catch (const std::exception& e) {
    throw std::runtime_error(
        "Die Sperre gegen ein zweites Update lässt sich nicht anlegen (" + home_failure + "; " +
        e.what() +
        ").\n\nBitte melden Sie sich mit einem Benutzerkonto an, das ein Heimatverzeichnis "
        "hat, oder geben Sie in TMPDIR ein Verzeichnis an, in das Sie schreiben dürfen.");
  }
}

}  // namespace zarnu
