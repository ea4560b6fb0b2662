#include "platform/spool_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/replace_file.h"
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

bool SpoolFile::namesOpenFile() const {
  struct stat named {
  }, open{};
  if (fd_ < 0 || ::stat(path_.c_str(), &named) != 0 || ::fstat(fd_, &open) != 0) return false;
  return named.st_dev == open.st_dev && named.st_ino == open.st_ino;
}

bool SpoolFile::reopen() {
  if (namesOpenFile()) return true;
  // Never opened, moved away, removed or replaced: the path is what counts.
  return !path_.empty() && open(path_);
}

void SpoolFile::close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

bool SpoolFile::write(std::string_view bytes) {
  if (fd_ < 0) return false;
  const int error = WriteAll(fd_, bytes);
  if (error != 0) error_ = error;
  return error == 0;
}

}  // namespace kelo::platform
