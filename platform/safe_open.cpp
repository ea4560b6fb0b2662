/*
 * Opens paths without waiting on them, then judges by fstat on the descriptor whether the file is
 * of an accepted kind. Both openers pass O_NONBLOCK for the open itself and clear it through
 * MakeBlocking only once the kind is accepted. A read that ends Missing or Unreadable leaves its
 * cause in errno, which ReadFailureText takes along with the status to word the message.
 */
#include "platform/safe_open.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/staged_file.h"

namespace kelo::platform {

namespace {

// Back to blocking reads and writes once the open has returned.
void MakeBlocking(int fd) {
  const int flags = fcntl(fd, F_GETFL);
  if (flags >= 0) fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
}

}  // namespace

FileStatus ReadRegularFile(const std::string& path, std::size_t maxBytes, std::string& content) {
  content.clear();
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return errno == ENOENT || errno == ENOTDIR ? FileStatus::Missing : FileStatus::Unreadable;
  FileStatus status = FileStatus::Ok;
  struct stat info {};
  if (fstat(fd, &info) != 0) {
    status = FileStatus::Unreadable;
  } else if (!S_ISREG(info.st_mode)) {
    status = FileStatus::NotRegular;
  } else if (static_cast<unsigned long long>(info.st_size) > maxBytes) {
    status = FileStatus::TooLarge;
  } else {
    MakeBlocking(fd);
    // The file may still grow while it is read: the limit holds for what is read.
    content.reserve(static_cast<std::size_t>(info.st_size));
    char buffer[16384];
    for (;;) {
      const ssize_t n = ::read(fd, buffer, sizeof buffer);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        status = FileStatus::Unreadable;
        break;
      }
      if (n == 0) break;
      // The size held never exceeds maxBytes, so this subtraction cannot wrap, while a sum could
      // for a huge limit. With maxBytes 10 and 8 bytes held, 2 more are taken and 3 are refused.
      if (static_cast<std::size_t>(n) > maxBytes - content.size()) {
        status = FileStatus::TooLarge;
        break;
      }
      content.append(buffer, static_cast<std::size_t>(n));
    }
  }
  // close() may change errno, and the caller needs the value of the failed fstat or read.
  const int error = errno;
  ::close(fd);
  errno = error;
  if (status != FileStatus::Ok) {
    content.clear();
    content.shrink_to_fit();
  }
  return status;
}

std::string ReadFailureText(const std::string& path, FileStatus status, int error, std::size_t maxBytes) {
  switch (status) {
    case FileStatus::Ok:
      return "";
    case FileStatus::Missing:
    case FileStatus::Unreadable:
      return ErrorText(error != 0 ? error : EIO);
    case FileStatus::NotRegular: {
      // NotRegular does not tell a directory from a pipe, so the path is looked at again; if it is
      // gone by now, the general text is used.
      struct stat info {};
      return ErrorText(stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) ? EISDIR : kNotARegularFile);
    }
    case FileStatus::TooLarge:
      break;
  }
  constexpr std::size_t kMegabyte = std::size_t{1} << 20, kGigabyte = std::size_t{1} << 30;
  // The largest unit that divides the limit exactly: 8388608 gives "8 MB", 1500 stays "1500
  // bytes". Zero would divide by both units, so it is kept out and reads "0 bytes".
  const std::string limit = maxBytes % kGigabyte == 0 && maxBytes > 0   ? std::to_string(maxBytes / kGigabyte) + " GB"
                            : maxBytes % kMegabyte == 0 && maxBytes > 0 ? std::to_string(maxBytes / kMegabyte) + " MB"
                                                                        : std::to_string(maxBytes) + " bytes";
  return "Too large to read (more than " + limit + ")";
}

int OpenForAppending(const std::string& path, bool allowCharacterDevice) {
  // A named pipe with no reader fails here with ENXIO instead of waiting.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0644);
  if (fd < 0) return -1;
  struct stat info {};
  const bool fits = fstat(fd, &info) == 0 && (S_ISREG(info.st_mode) || (allowCharacterDevice && S_ISCHR(info.st_mode)));
  if (!fits) {
    ::close(fd);
    errno = EINVAL;  // what callers report: not a file or a printer port
    return -1;
  }
  MakeBlocking(fd);
  return fd;
}

}  // namespace kelo::platform
