#include "platform/spool_file.h"

#include <unistd.h>

#include <cerrno>

#include "platform/safe_open.h"

namespace kelo::platform {

SpoolFile::~SpoolFile() { close(); }

bool SpoolFile::open(const std::string& path) {
  close();
  path_ = path;
  // A file or a printer port; a named pipe without a reader is refused at
  // once rather than holding the program up.
  fd_ = OpenForAppending(path, true);
  error_ = fd_ >= 0 ? 0 : errno;
  return fd_ >= 0;
}

bool SpoolFile::reopen() { return isOpen() || (!path_.empty() && open(path_)); }

void SpoolFile::close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

bool SpoolFile::write(std::string_view bytes) {
  if (fd_ < 0) return false;
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      error_ = n < 0 ? errno : EIO;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

}  // namespace kelo::platform
