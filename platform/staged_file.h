// Large outputs written whole: a file is written through one large buffer to
// a temporary file beside it and renamed into place only when the writer
// commits, so a write that fails part-way (a full disk, a run stopped by bad
// data) leaves the old file, or no file, as it was.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace kelo::platform {

// Somewhere bytes go: a file, standard output, the printer.
class ByteSink {
 public:
  virtual ~ByteSink() = default;
  // False when not all the bytes were taken.
  virtual bool write(std::string_view bytes) = 0;
};

// The error of a target that is no regular file (no errno value says it).
inline constexpr int kNotARegularFile = 1 << 16;

class StagedFile : public ByteSink {
 public:
  static constexpr std::size_t kBufferSize = std::size_t{1} << 20;

  StagedFile();
  ~StagedFile() override;  // aborts what was not committed
  StagedFile(const StagedFile&) = delete;
  StagedFile& operator=(const StagedFile&) = delete;

  // Creates the temporary file in the directory of `path` (a symbolic link
  // is followed to the file it names). False, with error() set, when the
  // path names a directory or a write-protected file (one without any write
  // permission, even for root), or when no file can be created there.
  bool open(const std::string& path);
  bool isOpen() const { return fd_ >= 0; }

  // Buffered; false once any write has failed (and from then on).
  bool write(std::string_view bytes) override;

  // Flushes, syncs, gives the file the old file's permissions (a new one
  // 0666 less the umask) and renames it over `path`. False, with error()
  // set, when any of it failed: the temporary file is removed then and
  // `path` is untouched.
  bool commit();

  // Closes and removes the temporary file; `path` is untouched.
  void abort();

  // The errno of the first failure, 0 while all went well;
  // kNotARegularFile when open() found a named pipe, a device or a socket.
  int error() const { return error_; }
  // The target as given to open().
  const std::string& path() const { return path_; }

 private:
  bool flush();
  bool fail(int error);

  int fd_ = -1;
  int error_ = 0;
  std::string path_;      // as given
  std::string target_;    // where the rename goes (a link resolved)
  std::string tempPath_;
  std::unique_ptr<char[]> buffer_;
  std::size_t used_ = 0;
};

// Standard output of the process, written straight through.
class StandardOutputSink : public ByteSink {
 public:
  bool write(std::string_view bytes) override;
  int error() const { return error_; }

 private:
  int error_ = 0;
};

// Whether anything exists at `path` (a file that cannot be read counts).
bool PathExists(const std::string& path);
// Whether a regular file is at `path` (a symbolic link followed), whether or
// not it can be read: a directory, a device or a broken link is not one.
bool RegularFileExists(const std::string& path);

// The system's text for an errno value ("No space left on device"), and
// "Not a regular file" for kNotARegularFile.
std::string ErrorText(int error);

}  // namespace kelo::platform
