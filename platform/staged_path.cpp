/*
 * Lets a library write a set of files under a reserved name, then moves them over the target by
 * rename. open() follows links, checks any existing target and creates the reservation. The caller
 * then has the files written under stagedName() and calls commit(), or abort() to drop them. A
 * non-empty reserved_ marks a live reservation, and commit(), abort() and the destructor all go by
 * it.
 */
#include "platform/staged_path.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "platform/replace_file.h"
#include "platform/staged_file.h"

namespace kelo::platform {

namespace {

std::string WithoutExtension(const std::string& path) {
  return path.substr(0, path.size() - PathExtension(path).size());
}

bool Exists(const std::string& path) {
  struct stat st {};
  return lstat(path.c_str(), &st) == 0;
}

// Gives the file its permissions and puts its bytes on disk.
int Settle(const std::string& path, mode_t mode) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return errno;
  int error = 0;
  if (fchmod(fd, mode) != 0 || fsync(fd) != 0) error = errno;
  ::close(fd);
  return error;
}

}  // namespace

std::string_view PathExtension(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  const std::size_t dot = path.rfind('.');
  // A dot before the last slash belongs to a directory: "a.b/c" has no extension.
  if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) return {};
  if (dot == (slash == std::string_view::npos ? 0 : slash + 1)) return {};  // a hidden file's name
  return path.substr(dot);
}

StagedPath::~StagedPath() { abort(); }

bool StagedPath::open(const std::string& target, std::vector<std::string> sidecars) {
  // Drops an earlier reservation first, while sidecars_ still lists the files that belong to it.
  abort();
  error_ = 0;
  path_ = target;
  target_ = FollowLinks(target);
  sidecars_ = std::move(sidecars);
  struct stat existing {};
  if (stat(target_.c_str(), &existing) == 0) {
    if (S_ISDIR(existing.st_mode))
      error_ = EISDIR;
    else if (!S_ISREG(existing.st_mode))
      error_ = kNotARegularFile;
    else if ((existing.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || access(target_.c_str(), W_OK) != 0)
      error_ = EACCES;
    if (error_ != 0) return false;
  }
  // The reservation is removed by the signal handlers should the program end
  // before the commit; the library writes beside it, under names that only
  // this reservation can give.
  const int fd = CreateUnfinishedFile(target_, reserved_);
  if (fd < 0) {
    error_ = errno;
    reserved_.clear();
    return false;
  }
  ::close(fd);
  // With the reservation "d/tmp" and the target "d/roads.shp" this is "d/tmp.shp", so the library
  // sees the extension it expects.
  stagedMain_ = reserved_ + std::string(PathExtension(target_));
  return true;
}

bool StagedPath::commit() {
  if (reserved_.empty()) {
    // The reason open() failed is kept; EBADF stands for a commit with nothing reserved.
    if (error_ == 0) error_ = EBADF;
    return false;
  }
  const mode_t mode = NewFileMode(target_);
  const std::string stagedStem = WithoutExtension(stagedMain_);
  const std::string targetStem = WithoutExtension(target_);
  // Every staged file is settled before the first rename, so a failure here leaves the old set
  // whole.
  int error = Settle(stagedMain_, mode);
  for (const std::string& ext : sidecars_) {
    if (error == 0 && Exists(stagedStem + ext)) error = Settle(stagedStem + ext, mode);
  }
  for (const std::string& ext : sidecars_) {
    if (error != 0) break;
    if (Exists(stagedStem + ext)) {
      if (std::rename((stagedStem + ext).c_str(), (targetStem + ext).c_str()) != 0) error = errno;
    } else if (Exists(targetStem + ext)) {
      if (unlink((targetStem + ext).c_str()) != 0) error = errno;
    }
  }
  if (error == 0 && std::rename(stagedMain_.c_str(), target_.c_str()) != 0) error = errno;
  if (error != 0) {
    // Stored before abort(), whose own calls may change errno but not this copy.
    error_ = error;
    abort();
    return false;
  }
  RemoveUnfinishedFile(reserved_);
  reserved_.clear();
  return true;
}

void StagedPath::abort() {
  if (reserved_.empty()) return;
  const std::string stagedStem = WithoutExtension(stagedMain_);
  unlink(stagedMain_.c_str());
  // Results are ignored: a sidecar the library never wrote is simply not there.
  for (const std::string& ext : sidecars_) unlink((stagedStem + ext).c_str());
  RemoveUnfinishedFile(reserved_);
  reserved_.clear();
}

}  // namespace kelo::platform
