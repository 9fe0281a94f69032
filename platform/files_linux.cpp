#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <system_error>
#include <utility>

#include "platform/files.hpp"
#include "platform/unique_fd.hpp"

namespace fs = std::filesystem;

namespace {

[[noreturn]] void throw_errno(int error, const std::string& what) {
  throw std::system_error(error, std::generic_category(), what);
}

void write_all(int fd, std::string_view bytes, const fs::path& target) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      throw_errno(errno, "kann " + target.string() + " nicht schreiben");
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
}

bool read_exactly(int fd, char* buffer, std::size_t size) {
  while (size > 0) {
    const ssize_t got = ::read(fd, buffer, size);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    buffer += got;
    size -= static_cast<std::size_t>(got);
  }
  return true;
}

}  // namespace

ReplacementFile::ReplacementFile(const fs::path& target, const FileContent& content,
                                 bool executable)
    : target_(target) {
  // mkostemp opens with O_CREAT | O_EXCL: a link planted under the fresh name is never followed.
  std::string name = target.string() + ".XXXXXX";
  UniqueFd fd(::mkostemp(name.data(), O_CLOEXEC));
  if (!fd.valid()) throw_errno(errno, "kann " + target.string() + " nicht schreiben");
  written_ = name;
  try {
    content([&](std::string_view piece) { write_all(fd.get(), piece, target); });
    if (::fchmod(fd.get(), executable ? 0700 : 0600) != 0) {
      throw_errno(errno, "kann die Rechte von " + target.string() + " nicht setzen");
    }
    if (::close(fd.release()) != 0) {
      throw_errno(errno, "kann " + target.string() + " nicht schreiben");
    }
  } catch (...) {
    discard();
    throw;
  }
}

ReplacementFile::~ReplacementFile() { discard(); }

void ReplacementFile::discard() noexcept {
  if (!written_.empty()) ::unlink(written_.c_str());
  written_.clear();
}

ReplacementFile::ReplacementFile(ReplacementFile&& other) noexcept
    : target_(std::move(other.target_)), written_(std::exchange(other.written_, {})) {}

void ReplacementFile::place() {
  if (::rename(written_.c_str(), target_.c_str()) != 0) {
    throw_errno(errno, "kann " + target_.string() + " nicht ersetzen");
  }
  written_.clear();
}

void replace_file(const fs::path& target, const FileContent& content, bool executable) {
  ReplacementFile(target, content, executable).place();
}

bool is_own_private_file(const fs::path& file, bool executable) {
  struct stat info {};
  return ::lstat(file.c_str(), &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == ::geteuid() &&
         (info.st_mode & 07777) == (executable ? 0700 : 0600);
}

bool file_holds(const fs::path& file, std::size_t size, const FileContent& content,
                bool executable) {
  UniqueFd fd(::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
  struct stat info {};
  if (!fd.valid() || ::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode) ||
      static_cast<std::size_t>(info.st_size) != size ||
      (executable && (info.st_mode & S_IXUSR) == 0)) {
    return false;
  }
  std::string buffer;
  bool same = true;
  content([&](std::string_view piece) {
    if (!same) return;
    buffer.resize(piece.size());
    same = read_exactly(fd.get(), buffer.data(), piece.size()) && buffer == piece;
  });
  char extra;
  return same && ::read(fd.get(), &extra, 1) == 0;
}

bool read_regular_file(const fs::path& file, std::uint64_t size,
                       const std::function<void(std::string_view)>& sink) {
  // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer.
  const UniqueFd fd(::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  return fd.valid() && read_regular_file(fd.get(), size, sink);
}

bool read_regular_file(int fd, std::uint64_t size,
                       const std::function<void(std::string_view)>& sink) {
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) ||
      static_cast<std::uint64_t>(info.st_size) != size) {
    return false;
  }
  std::string piece(std::size_t{1} << 16, '\0');
  std::uint64_t offset = 0;
  for (;;) {
    const ssize_t got = ::pread(fd, piece.data(), piece.size(), static_cast<off_t>(offset));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return false;
    if (got == 0) return offset == size;
    offset += static_cast<std::uint64_t>(got);
    if (offset > size) return false;
    sink({piece.data(), static_cast<std::size_t>(got)});
  }
}

std::optional<std::string> read_regular_file_start(const fs::path& file, std::size_t count) {
  // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer.
  const UniqueFd fd(::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  struct stat info {};
  if (!fd.valid() || ::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
  std::string bytes(count, '\0');
  std::size_t have = 0;
  while (have < count) {
    const ssize_t got = ::read(fd.get(), bytes.data() + have, count - have);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return std::nullopt;
    if (got == 0) break;
    have += static_cast<std::size_t>(got);
  }
  bytes.resize(have);
  return bytes;
}

bool read_regular_file_while(const fs::path& file,
                             const std::function<bool(std::string_view)>& sink) {
  // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer.
  const UniqueFd fd(::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  struct stat info {};
  if (!fd.valid() || ::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
  std::string piece(std::size_t{1} << 16, '\0');
  for (;;) {
    const ssize_t got = ::read(fd.get(), piece.data(), piece.size());
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return false;
    if (got == 0 || !sink({piece.data(), static_cast<std::size_t>(got)})) return true;
  }
}

int open_for_reading(const fs::path& file) {
  return ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
}

bool runnable_by_owner(int fd) {
  struct stat info {};
  return ::fstat(fd, &info) == 0 && info.st_uid == ::geteuid() && (info.st_mode & S_IXUSR) != 0;
}

// Through the program's own entry in /proc: the tool starts with no descriptor but its output
// inherited, and the kernel resolves the link to the open file itself.
std::string path_of_open_file(int fd) {
  return "/proc/" + std::to_string(::getpid()) + "/fd/" + std::to_string(fd);
}
