#include "platform/replace_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace kelo::platform {

namespace {

bool WriteAll(int fd, std::string_view content) {
  while (!content.empty()) {
    ssize_t n = write(fd, content.data(), content.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    content.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

mode_t NewFileMode(const std::string& path) {
  struct stat existing {};
  if (stat(path.c_str(), &existing) == 0 && S_ISREG(existing.st_mode)) return existing.st_mode & 07777;
  const mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

// The file to replace: the one a symbolic link points to (the link stays a
// link), or `path` itself.
std::string FileToReplace(const std::string& path) {
  struct stat st {};
  if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
  char* real = realpath(path.c_str(), nullptr);
  if (real == nullptr) return path;
  std::string target = real;
  free(real);
  return target;
}

}  // namespace

ReplaceStatus ReplaceFileReporting(const std::string& requestedPath, std::string_view content, std::string& error) {
  error.clear();
  const std::string path = FileToReplace(requestedPath);
  // A short name of its own in the same directory: the file's name plus a
  // suffix could pass the longest name the file system takes.
  const std::size_t slash = path.rfind('/');
  std::string pattern = (slash == std::string::npos ? std::string() : path.substr(0, slash + 1)) + ".kelo-XXXXXX";
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  const int fd = mkstemp(name.data());
  if (fd < 0) {
    error = std::strerror(errno);
    return ReplaceStatus::NotCreated;
  }
  int cause = 0;
  const auto step = [&cause](bool ok) {
    if (!ok && cause == 0) cause = errno != 0 ? errno : EIO;
    return ok;
  };
  bool ok = step(WriteAll(fd, content)) && step(fchmod(fd, NewFileMode(path)) == 0) && step(fsync(fd) == 0);
  ok = step(close(fd) == 0) && ok;
  ok = ok && step(std::rename(name.data(), path.c_str()) == 0);
  if (ok) return ReplaceStatus::Done;
  unlink(name.data());
  error = std::strerror(cause);
  return ReplaceStatus::NotWritten;
}

bool ReplaceFile(const std::string& path, std::string_view content) {
  std::string error;
  return ReplaceFileReporting(path, content, error) == ReplaceStatus::Done;
}

}  // namespace kelo::platform
