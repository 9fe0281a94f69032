#include "platform/port_lock_linux.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <cerrno>

namespace zarnu {

namespace {

// Opened for reading only, which is enough for flock and lets every user open another's file.
// An existing file is opened without O_CREAT, which fs.protected_regular refuses for another
// user's file in a sticky directory; a link is never followed.
UniqueFd open_claim_file(const std::string& path) {
  for (int attempt = 0; attempt < 3; ++attempt) {
    UniqueFd fd(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK));
    if (fd.valid() || errno != ENOENT) return fd;
    fd.reset(::open(path.c_str(), O_RDONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644));
    if (fd.valid()) {
      // Readable by all whatever the umask, so that other users can take the lock too.
      ::fchmod(fd.get(), 0644);
      return fd;
    }
    if (errno != EEXIST) return fd;
  }
  return UniqueFd();
}

bool regular_file(int fd) {
  struct stat status {};
  return ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode);
}

}  // namespace

UniqueFd open_port_claim(const std::string& device) {
  struct stat port {};
  if (::stat(device.c_str(), &port) != 0 || !S_ISCHR(port.st_mode)) return UniqueFd();
  const std::string name = "zarnu-updater-port-" + std::to_string(major(port.st_rdev)) + "-" +
                           std::to_string(minor(port.st_rdev)) + ".lock";
  for (const char* place : {"/run/lock/", "/tmp/"}) {
    UniqueFd fd = open_claim_file(place + name);
    if (fd.valid() && regular_file(fd.get())) return fd;
  }
  return UniqueFd();
}

bool take_port_lock(int claim_fd) {
  while (::flock(claim_fd, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EWOULDBLOCK) return false;
    if (errno != EINTR) return true;
  }
  return true;
}

}  // namespace zarnu
