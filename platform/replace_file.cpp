#include "platform/replace_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <vector>

namespace kelo::platform {

namespace {

// The temporary files of writes under way (a small file replaced, large
// outputs staged), for the signal handlers.
constexpr int kUnfinishedSlots = 4;
char unfinished[kUnfinishedSlots][PATH_MAX + 32];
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

namespace {

constexpr std::string_view kStagedMark = ".kelo-";
constexpr std::size_t kRandomPart = 6;  // what mkostemp puts for XXXXXX

std::string DirectoryOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string BaseNameOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool IsAlphanumeric(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Whether a process of this id runs here (or may: anything but "no such
// process" counts as running).
bool ProcessMayRun(long pid) {
  if (pid <= 0 || pid > INT_MAX) return true;
  return kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH;
}

// Removes the staged file at `path`, written by process `pid`, when nobody
// writes it any more: a regular file of ours (no link) whose lock is free
// and whose writer no longer runs. The lock alone would not do where locks
// are not shared (some network file systems), the process id alone not
// across machines or containers sharing the directory: both must say that
// the file is abandoned. An id taken by another process since keeps the
// file, until that process has ended too.
void RemoveIfAbandoned(const std::string& path, long pid) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return;
  struct stat opened {}, named {};
  if (fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) && opened.st_uid == geteuid() &&
      flock(fd, LOCK_EX | LOCK_NB) == 0 && !ProcessMayRun(pid) && lstat(path.c_str(), &named) == 0 &&
      named.st_dev == opened.st_dev && named.st_ino == opened.st_ino) {
    unlink(path.c_str());
  }
  ::close(fd);  // and with it the lock
}

}  // namespace

long StagedFileWriter(std::string_view name, std::string_view targetName) {
  if (name.size() <= targetName.size() + kStagedMark.size() || name.substr(0, targetName.size()) != targetName)
    return 0;
  name.remove_prefix(targetName.size());
  if (name.substr(0, kStagedMark.size()) != kStagedMark) return 0;
  name.remove_prefix(kStagedMark.size());
  long pid = 0;
  std::size_t digits = 0;
  while (digits < name.size() && name[digits] >= '0' && name[digits] <= '9' && digits < 10) {
    pid = pid * 10 + (name[digits] - '0');
    ++digits;
  }
  if (digits == 0 || name[0] == '0' || name.size() != digits + 1 + kRandomPart || name[digits] != '-') return 0;
  for (char c : name.substr(digits + 1)) {
    if (!IsAlphanumeric(c)) return 0;
  }
  return pid;
}

void RemoveAbandonedStagedFiles(const std::string& target) {
  const std::string directory = DirectoryOf(target);
  const std::string base = BaseNameOf(target);
  DIR* listing = opendir(directory.c_str());
  if (listing == nullptr) return;
  std::vector<std::pair<std::string, long>> found;
  while (const dirent* entry = readdir(listing)) {
    if (const long pid = StagedFileWriter(entry->d_name, base)) found.emplace_back(entry->d_name, pid);
  }
  closedir(listing);
  for (const auto& [name, pid] : found) RemoveIfAbandoned(directory + "/" + name, pid);
}

int CreateUnfinishedFile(const std::string& target, std::string& tempPath) {
  const int error = errno;
  RemoveAbandonedStagedFiles(target);
  errno = error;
  const std::string pattern = target + std::string(kStagedMark) + std::to_string(getpid()) + "-XXXXXX";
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
  // Held while the file is being written: no other Kelo takes it for a
  // leftover. A file system without locks still has the process id.
  flock(fd, LOCK_EX | LOCK_NB);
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
