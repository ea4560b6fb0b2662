#include "platform/replace_file.h"

#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

namespace kelo::platform {

namespace {

// The temporary file of a replacement under way, for the signal handlers.
char unfinished[PATH_MAX + 16];
volatile sig_atomic_t haveUnfinished = 0;

// The termination signals are held off while the temporary file comes into
// being or goes, so a handler finds it named exactly while it exists.
class TerminationSignalsHeld {
 public:
  TerminationSignalsHeld() {
    sigset_t held;
    sigemptyset(&held);
    for (int sig : {SIGTERM, SIGHUP, SIGINT, SIGQUIT}) sigaddset(&held, sig);
    sigprocmask(SIG_BLOCK, &held, &before_);
  }
  ~TerminationSignalsHeld() { sigprocmask(SIG_SETMASK, &before_, nullptr); }
  TerminationSignalsHeld(const TerminationSignalsHeld&) = delete;
  TerminationSignalsHeld& operator=(const TerminationSignalsHeld&) = delete;

 private:
  sigset_t before_;
};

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

}  // namespace

std::string FollowLinks(std::string path) {
  for (int hops = 0; hops < 40; ++hops) {
    struct stat info {};
    if (lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) break;
    std::vector<char> target(static_cast<std::size_t>(info.st_size > 0 ? info.st_size : PATH_MAX) + 1);
    const ssize_t n = readlink(path.c_str(), target.data(), target.size());
    if (n <= 0 || static_cast<std::size_t>(n) >= target.size()) break;
    std::string next(target.data(), static_cast<std::size_t>(n));
    if (next[0] != '/') {
      const std::size_t slash = path.rfind('/');
      if (slash != std::string::npos) next = path.substr(0, slash + 1) + next;
    }
    path = std::move(next);
  }
  return path;
}

bool ReplaceFile(const std::string& linkOrFile, std::string_view content) {
  const std::string path = FollowLinks(linkOrFile);
  std::string pattern = path + ".XXXXXX";
  if (pattern.size() >= sizeof unfinished) return false;
  int fd = -1;
  {
    TerminationSignalsHeld held;
    std::memcpy(unfinished, pattern.c_str(), pattern.size() + 1);
    fd = mkstemp(unfinished);
    if (fd < 0) return false;
    haveUnfinished = 1;
  }
  bool ok = WriteAll(fd, content) && fchmod(fd, NewFileMode(path)) == 0 && fsync(fd) == 0;
  ok = close(fd) == 0 && ok;
  TerminationSignalsHeld held;
  ok = ok && std::rename(unfinished, path.c_str()) == 0;
  if (!ok) unlink(unfinished);
  haveUnfinished = 0;
  return ok;
}

void RemoveUnfinishedReplacement() {
  if (!haveUnfinished) return;
  haveUnfinished = 0;
  unlink(unfinished);
}

}  // namespace kelo::platform
