// A small tmpfs mounted for a test, to fill up or turn read-only (needs
// root; mounted() says whether it could be had).
#pragma once

#include <sys/mount.h>
#include <unistd.h>

#include <filesystem>

namespace kelo::test {

class MountedDir {
 public:
  explicit MountedDir(const std::filesystem::path& at) : path_(at) {
    std::filesystem::create_directory(path_);
    mounted_ = ::getuid() == 0 && ::mount("tmpfs", path_.c_str(), "tmpfs", 0, "size=16k") == 0;
  }
  ~MountedDir() {
    if (mounted_) ::umount2(path_.c_str(), MNT_DETACH);
  }
  bool mounted() const { return mounted_; }
  bool makeReadOnly() { return ::mount("tmpfs", path_.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, "size=16k") == 0; }

 private:
  std::filesystem::path path_;
  bool mounted_ = false;
};

}  // namespace kelo::test
