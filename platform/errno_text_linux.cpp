/*
 * Turns an errno value into German text: a switch picks the shared wording of error_texts.hpp, and
 * a null from it sends the caller on to the number with its symbolic name.
 */
#include <cerrno>
#include <cstring>

#include "platform/errno_text.hpp"
#include "platform/error_texts.hpp"

namespace zarnu {

namespace {

// Ours for the errno values a user meets; none for the others.
const char* known_text(int error) {
  using namespace error_texts;
  switch (error) {
    case EACCES:
    case EPERM:
      return kAccessDenied;
    case EROFS:
      return kReadOnly;
    case ENOSPC:
    case EDQUOT:
      return kNoSpace;
    case EFBIG:
      return kFileTooLarge;
    case ENOENT:
      return kMissing;
    case EEXIST:
      return kExists;
    case ENOTDIR:
      return kNotADirectory;
    case EISDIR:
      return kIsADirectory;
    case ETXTBSY:
      return kRunning;
    // open with O_NOFOLLOW reports a link at the end of the path this way.
    case ELOOP:
      return kLink;
    case EIO:
      return kInputOutput;
    case ENOMEM:
      return kNoMemory;
    case EMFILE:
    case ENFILE:
      return kTooManyFiles;
    case ENAMETOOLONG:
      return kNameTooLong;
    case EBUSY:
      return kInUse;
    case ENXIO:
    case ENODEV:
      return kNotConnected;
    case ENOTTY:
      return kNotForThisDevice;
    // EWOULDBLOCK is the same number on Linux and so lands here too; a label of its own would be a
    // duplicate case.
    case EAGAIN:
      return kTryAgain;
    case EINTR:
      return kInterrupted;
    case EINVAL:
      return kInvalid;
    case EPIPE:
      return kOtherEndClosed;
    case ENOEXEC:
      return kNotAProgram;
    case E2BIG:
      return kArgumentsTooLong;
    case ESRCH:
      return kProcessGone;
    case ENOSYS:
      return kUnsupported;
    case ETIMEDOUT:
      return kTimedOut;
    default:
      return nullptr;
  }
}

}  // namespace

std::string german_errno_text(int error) {
  if (const char* text = known_text(error)) return text;
  // The value's symbolic name, which is in no language, where the C library knows it.
  const char* name = ::strerrorname_np(error);
  // ECHILD, 10 on Linux, gives "Systemfehler 10 (ECHILD)"; a number the library has no name for
  // stays bare, since a std::string must not be built from null.
  return error_texts::kSystemError + std::to_string(error) +
         (name != nullptr ? " (" + std::string(name) + ")" : "");
}

}  // namespace zarnu
