/*
 * Replaces files by way of a temporary neighbour, reads regular files, and makes sealed copies in
 * memory for a tool. The temporary file belongs to written_ until rename gives it the target's
 * name; if that never happens, discard() removes it. Readers that demand a regular file ask fstat
 * about the open descriptor, so the answer holds for the file they then read. Writing, placing and
 * sealing throw with the German errno text, while the readers answer false, nullopt or -1.
 */
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/sendfile.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <utility>

#include "platform/errno_text.hpp"
#include "platform/files.hpp"
#include "platform/unique_fd.hpp"

namespace zarnu {

namespace fs = std::filesystem;

namespace {

[[noreturn]] void throw_errno(int error, const std::string& what) {
  throw std::runtime_error(what + ": " + german_errno_text(error));
}

// Flags of kernels since 6.3, spelled out for older headers.
constexpr unsigned kMemfdNoexecSeal = 0x0008U;
constexpr unsigned kMemfdExec = 0x0010U;

// A file in memory that can be sealed; one for a program says so, since vm.memfd_noexec may make
// the kernel refuse to run any other (and at its level 2 refuses such a file altogether).
int memory_file(bool executable) {
  // The name is only a label that shows up under /proc; several memory files may share it.
  const char* name = executable ? "bossac" : "firmware";
  const unsigned flags = MFD_CLOEXEC | MFD_ALLOW_SEALING;
  int fd = ::memfd_create(name, flags | (executable ? kMemfdExec : kMemfdNoexecSeal));
  // A kernel before 6.3 knows neither flag: all its memory files can be run.
  if (fd < 0 && errno == EINVAL) fd = ::memfd_create(name, flags);
  if (fd < 0 && executable && errno == EACCES) {
    throw std::runtime_error(
        "Das System erlaubt keine Programme aus dem Arbeitsspeicher (vm.memfd_noexec = 2), "
        "so lässt sich das Flash-Tool nicht sicher starten");
  }
  if (fd < 0) throw_errno(errno, "kann keine Kopie im Arbeitsspeicher anlegen");
  return fd;
}

// write may take fewer bytes than offered, so the rest is offered again until nothing is left; an
// interrupted call wrote nothing and is repeated.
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

}  // namespace

ReplacementFile::ReplacementFile(const fs::path& target, const FileContent& content,
                                 bool executable)
    : target_(target) {
  // mkostemp opens with O_CREAT | O_EXCL: a link planted under the fresh name is never followed.
  std::string name = target.string() + ".XXXXXX";
  UniqueFd fd(::mkostemp(name.data(), O_CLOEXEC));
  if (!fd.valid()) throw_errno(errno, "kann " + target.string() + " nicht schreiben");
  // Set only once the file exists, so discard() never unlinks a name that was not created here.
  written_ = name;
  try {
    content([&](std::string_view piece) { write_all(fd.get(), piece, target); });
    // fchmod sets the exact mode whatever the umask, which is what is_own_private_file later
    // compares with.
    if (::fchmod(fd.get(), executable ? 0700 : 0600) != 0) {
      throw_errno(errno, "kann die Rechte von " + target.string() + " nicht setzen");
    }
    // Some file systems report a failed write only at close, so its result counts. release() comes
    // first so that fd does not close the number a second time.
    if (::close(fd.release()) != 0) {
      throw_errno(errno, "kann " + target.string() + " nicht schreiben");
    }
  } catch (...) {
    // The destructor does not run for an object whose constructor throws, so the file is removed
    // here.
    discard();
    throw;
  }
}

ReplacementFile::~ReplacementFile() { discard(); }

void ReplacementFile::discard() noexcept {
  if (!written_.empty()) ::unlink(written_.c_str());
  written_.clear();
}

// exchange leaves other.written_ surely empty, which a plain move does not promise; otherwise
// other's destructor could delete the file now owned here.
ReplacementFile::ReplacementFile(ReplacementFile&& other) noexcept
    : target_(std::move(other.target_)), written_(std::exchange(other.written_, {})) {}

// The temporary name lies in the target's directory, so rename stays within it and swaps the entry
// in one step. On failure written_ is kept, and the destructor still removes the file.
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
  // 07777 takes in the setuid, setgid and sticky bits too, so a file with mode 04700 does not pass
  // for 0700.
  return ::lstat(file.c_str(), &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == ::geteuid() &&
         (info.st_mode & 07777) == (executable ? 0700 : 0600);
}

bool read_regular_file(const fs::path& file, std::uint64_t size,
                       const std::function<void(std::string_view)>& sink) {
  // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer.
  const UniqueFd fd(::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  return fd.valid() && read_regular_file(fd.get(), size, sink);
}

// The size is checked before reading and again at the end, as the file may change meanwhile. By
// then sink may have had some pieces, so a caller must drop them when the result is false. With
// size 100000, sink gets 65536 and then 34464 bytes, and the next read returns 0 at offset 100000:
// true.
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
    // The file has grown: the piece that goes past size is not handed on.
    if (offset > size) return false;
    sink({piece.data(), static_cast<std::size_t>(got)});
  }
}

std::optional<OpenFile> open_regular_file(const fs::path& file) {
  // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer.
  UniqueFd fd(::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  struct stat info {};
  if (!fd.valid() || ::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
  return OpenFile{std::move(fd), static_cast<std::uint64_t>(info.st_size)};
}

std::optional<std::string> read_next(int fd, std::size_t count) {
  std::string bytes(count, '\0');
  std::size_t have = 0;
  // read may return less than asked before the end of the file, so only 0 ends the loop early.
  while (have < count) {
    const ssize_t got = ::read(fd, bytes.data() + have, count - have);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return std::nullopt;
    if (got == 0) break;
    have += static_cast<std::size_t>(got);
  }
  bytes.resize(have);
  return bytes;
}

int open_for_reading(const fs::path& file) {
  return ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
}

bool runnable_by_owner(int fd) {
  struct stat info {};
  return ::fstat(fd, &info) == 0 && info.st_uid == ::geteuid() && (info.st_mode & S_IXUSR) != 0;
}

// The bytes are copied first and sealed after, since a sealed file refuses writes. sendfile counts
// in offset and leaves the position of fd alone, so the copy starts at byte 0 wherever fd stands.
ToolFile file_for_tool(UniqueFd fd, bool executable, int number) {
  struct stat info {};
  if (::fstat(fd.get(), &info) != 0) throw_errno(errno, "kann eine offene Datei nicht prüfen");
  UniqueFd copy(memory_file(executable));
  off_t offset = 0;
  while (offset < info.st_size) {
    const ssize_t sent =
        ::sendfile(copy.get(), fd.get(), &offset, static_cast<std::size_t>(info.st_size - offset));
    if (sent < 0 && errno == EINTR) continue;
    if (sent < 0) throw_errno(errno, "kann keine Kopie im Arbeitsspeicher schreiben");
    if (sent == 0) break;  // the file shrank: the check of the copy will tell
  }
  // F_SEAL_SEAL keeps the set of seals itself from being changed afterwards.
  if (::fcntl(copy.get(), F_ADD_SEALS, F_SEAL_WRITE | F_SEAL_GROW | F_SEAL_SHRINK | F_SEAL_SEAL) !=
      0) {
    throw_errno(errno, "kann die Kopie im Arbeitsspeicher nicht versiegeln");
  }
  // Taken before the move: the braces below are evaluated from left to right, so copy would
  // already be emptied when InheritedFile is built.
  const int held = copy.get();
  return {std::move(copy), "/dev/fd/" + std::to_string(number), InheritedFile{held, number}};
}

}  // namespace zarnu
