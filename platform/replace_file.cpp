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

// The temporary files of writes under way (a small file replaced, large
// outputs staged), for the signal handlers.
constexpr int kUnfinishedSlots = 4;
char unfinished[kUnfinishedSlots][PATH_MAX + 16];
volatile sig_atomic_t haveUnfinished[kUnfinishedSlots] = {};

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

}  // namespace

int WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (n == 0) return EIO;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return 0;
}

mode_t NewFileMode(const std::string& path) {
  struct stat existing {};
  if (stat(path.c_str(), &existing) == 0 && S_ISREG(existing.st_mode)) return existing.st_mode & 07777;
  const mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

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

int CreateUnfinishedFile(const std::string& target, std::string& tempPath) {
  const std::string pattern = target + ".XXXXXX";
  if (pattern.size() >= sizeof unfinished[0]) {
    errno = ENAMETOOLONG;
    return -1;
  }
  TerminationSignalsHeld held;
  int slot = 0;
  while (slot < kUnfinishedSlots && haveUnfinished[slot]) ++slot;
  if (slot == kUnfinishedSlots) {
    errno = EMFILE;
    return -1;
  }
  std::memcpy(unfinished[slot], pattern.c_str(), pattern.size() + 1);
  const int fd = mkostemp(unfinished[slot], O_CLOEXEC);
  if (fd < 0) return -1;
  haveUnfinished[slot] = 1;
  tempPath.assign(unfinished[slot]);
  return fd;
}

namespace {

// Ends the signal handlers' care of `tempPath`; with signals held.
void ForgetUnfinished(const std::string& tempPath) {
  for (int slot = 0; slot < kUnfinishedSlots; ++slot) {
    if (haveUnfinished[slot] && tempPath == unfinished[slot]) haveUnfinished[slot] = 0;
  }
}

}  // namespace

bool FinishUnfinishedFile(const std::string& tempPath, const std::string& target) {
  TerminationSignalsHeld held;
  const bool renamed = std::rename(tempPath.c_str(), target.c_str()) == 0;
  const int error = errno;
  if (!renamed) unlink(tempPath.c_str());
  ForgetUnfinished(tempPath);
  errno = error;
  return renamed;
}

void RemoveUnfinishedFile(const std::string& tempPath) {
  const int error = errno;
  TerminationSignalsHeld held;
  unlink(tempPath.c_str());
  ForgetUnfinished(tempPath);
  errno = error;
}

bool ReplaceFile(const std::string& linkOrFile, std::string_view content) {
  const std::string path = FollowLinks(linkOrFile);
  std::string tempPath;
  const int fd = CreateUnfinishedFile(path, tempPath);
  if (fd < 0) return false;
  bool ok = WriteAll(fd, content) == 0 && fchmod(fd, NewFileMode(path)) == 0 && fsync(fd) == 0;
  ok = close(fd) == 0 && ok;
  if (!ok) {
    RemoveUnfinishedFile(tempPath);
    return false;
  }
  return FinishUnfinishedFile(tempPath, path);
}

void RemoveUnfinishedReplacement() {
  for (int slot = 0; slot < kUnfinishedSlots; ++slot) {
    if (!haveUnfinished[slot]) continue;
    haveUnfinished[slot] = 0;
    unlink(unfinished[slot]);
  }
}

namespace {

extern "C" void RemoveUnfinishedAndEnd(int sig) {
  RemoveUnfinishedReplacement();
  signal(sig, SIG_DFL);
  raise(sig);
}

}  // namespace

void RemoveUnfinishedFilesOnTermination() {
  for (int sig : {SIGTERM, SIGHUP, SIGINT, SIGQUIT}) {
    struct sigaction now {};
    if (sigaction(sig, nullptr, &now) != 0 || now.sa_handler == SIG_IGN) continue;  // nohup stays in force
    struct sigaction sa {};
    sa.sa_handler = RemoveUnfinishedAndEnd;
    sigemptyset(&sa.sa_mask);
    sigaction(sig, &sa, nullptr);
  }
}

}  // namespace kelo::platform
