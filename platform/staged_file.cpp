#include "platform/staged_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/replace_file.h"

namespace kelo::platform {

StagedFile::StagedFile() = default;

StagedFile::~StagedFile() { abort(); }

bool StagedFile::open(const std::string& path) {
  abort();
  error_ = 0;
  used_ = 0;
  path_ = path;
  target_ = FollowLinks(path);
  struct stat existing {};
  if (stat(target_.c_str(), &existing) == 0) {
    if (S_ISDIR(existing.st_mode)) return fail(EISDIR);
    if (!S_ISREG(existing.st_mode)) return fail(kNotARegularFile);
    if ((existing.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || access(target_.c_str(), W_OK) != 0)
      return fail(EACCES);
  }
  // Removed by the signal handlers should the program end before the commit.
  const int fd = CreateUnfinishedFile(target_, tempPath_);
  if (fd < 0) return fail(errno);
  fd_ = fd;
  if (!buffer_) buffer_ = std::make_unique<char[]>(kBufferSize);
  return true;
}

bool StagedFile::fail(int error) {
  if (error_ == 0) error_ = error;
  return false;
}

namespace {

// Written bytes go to the disk from now on, not all at the commit's fsync:
// a large output is then mostly on the disk when it is committed. Only a
// request; the fsync still decides.
void StartWriteback(int fd) { sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE); }

}  // namespace

bool StagedFile::flush() {
  if (used_ == 0) return true;
  const int error = WriteAll(fd_, std::string_view(buffer_.get(), used_));
  used_ = 0;
  if (error == 0) StartWriteback(fd_);
  return error == 0 || fail(error);
}

bool StagedFile::write(std::string_view bytes) {
  if (fd_ < 0 || error_ != 0) return fail(EBADF);
  if (used_ + bytes.size() > kBufferSize && !flush()) return false;
  if (used_ == 0 && bytes.size() >= kBufferSize / 2) {
    // A chunk of a caller's own large buffer goes straight to the file.
    const int error = WriteAll(fd_, bytes);
    if (error == 0) StartWriteback(fd_);
    return error == 0 || fail(error);
  }
  std::memcpy(buffer_.get() + used_, bytes.data(), bytes.size());
  used_ += bytes.size();
  return true;
}

bool StagedFile::commit() {
  if (fd_ < 0) return fail(EBADF);
  bool ok = error_ == 0 && flush();
  if (ok) {
    if (fchmod(fd_, NewFileMode(target_)) != 0 || fsync(fd_) != 0) ok = fail(errno);
  }
  const int fd = fd_;
  fd_ = -1;
  if (::close(fd) != 0 && ok) ok = fail(errno);
  if (!ok) {
    RemoveUnfinishedFile(tempPath_);
  } else if (!FinishUnfinishedFile(tempPath_, target_)) {  // removed then
    ok = fail(errno);
  }
  tempPath_.clear();
  return ok;
}

void StagedFile::abort() {
  if (fd_ >= 0) {
    ::close(fd_);
    fd_ = -1;
  }
  if (!tempPath_.empty()) RemoveUnfinishedFile(tempPath_);
  tempPath_.clear();
  used_ = 0;
}

bool StandardOutputSink::write(std::string_view bytes) {
  const int error = WriteAll(STDOUT_FILENO, bytes);
  if (error != 0 && error_ == 0) error_ = error;
  return error == 0;
}

bool PathExists(const std::string& path) {
  struct stat info {};
  return lstat(path.c_str(), &info) == 0;
}

bool RegularFileExists(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::string ErrorText(int error) { return error == kNotARegularFile ? "Not a regular file" : std::strerror(error); }

}  // namespace kelo::platform
