// A file that takes bytes in order and keeps every one: opened for appending
// (created when absent), each write going straight to the file. The printer
// channel is one.
#pragma once

#include <string>
#include <string_view>

namespace kelo::platform {

class SpoolFile {
 public:
  SpoolFile() = default;
  ~SpoolFile();
  SpoolFile(const SpoolFile&) = delete;
  SpoolFile& operator=(const SpoolFile&) = delete;

  // Opens the file at `path` for appending; a file open before is closed.
  // False when it cannot be opened.
  bool open(const std::string& path);
  void close();
  bool isOpen() const { return fd_ >= 0; }
  // Makes the open file the one the path last given to open() names now:
  // true at once when it is; otherwise (not open, or the file was moved
  // away, removed or replaced since) opens the path again, creating it.
  bool reopen();
  // True when the file is open and its path still names it (same device
  // and inode).
  bool namesOpenFile() const;
  // The file last given to open(), and the errno of its last failed open
  // or write (0 when none failed).
  const std::string& path() const { return path_; }
  int error() const { return error_; }

  // False when the file is not open or did not take all the bytes.
  bool write(std::string_view bytes);

 private:
  int fd_ = -1;
  int error_ = 0;
  std::string path_;
};

}  // namespace kelo::platform
