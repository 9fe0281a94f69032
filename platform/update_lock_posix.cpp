#include <fcntl.h>
#include <sys/file.h>

#include <cerrno>
#include <stdexcept>
#include <system_error>

#include "platform/system_platform.hpp"
#include "platform/temp_directory.hpp"
#include "platform/unique_fd.hpp"

struct SystemUpdateLock::Held {
  UniqueFd fd;
};

SystemUpdateLock::SystemUpdateLock(std::function<std::filesystem::path()> directory)
    : directory_(std::move(directory)) {}

SystemUpdateLock::~SystemUpdateLock() = default;

bool SystemUpdateLock::try_lock() {
  const std::filesystem::path file = directory_() / "update.lock";
  // Never followed: in a directory of our own a link is nothing we made.
  UniqueFd fd(::open(file.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600));
  if (!fd.valid()) {
    throw std::runtime_error(file.string() +
                             " lässt sich nicht öffnen: " + std::generic_category().message(errno));
  }
  // The lock goes with the open file: it ends when the descriptor is closed, also when the
  // program dies, and the tool never holds it (close-on-exec).
  while (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0) {
    if (errno == EWOULDBLOCK) return false;
    if (errno != EINTR) {
      throw std::runtime_error(
          file.string() + " lässt sich nicht sperren: " + std::generic_category().message(errno));
    }
  }
  held_ = std::make_unique<Held>(Held{std::move(fd)});
  return true;
}

void SystemUpdateLock::unlock() { held_.reset(); }

std::filesystem::path private_system_temp_directory() {
  return private_temp_directory(system_temp_directory());
}
