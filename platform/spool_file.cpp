#include "platform/spool_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace kelo::platform {

SpoolFile::~SpoolFile() { close(); }

bool SpoolFile::open(const std::string& path) {
  close();
  path_ = path;
  fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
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
