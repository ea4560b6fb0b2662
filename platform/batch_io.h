// File and stream services of the command-line commands: reading an input
// file whole, writing an output whole (a file replaced atomically, or
// standard output for "-", held back until it is complete), and whether
// standard error is a terminal.
#pragma once

#include <cstddef>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "platform/staged_file.h"

namespace kelo::platform {

// The bytes of the regular file at `path`, at most `maxBytes` of them. Empty
// with `error` set (see ReadFailureText: "No such file or directory", "Is a
// directory", "Too large to read (more than 8 MB)") when it cannot be read.
// The file is opened without blocking, so a FIFO or a device never hangs.
std::optional<std::string> ReadFileBytes(const std::string& path, std::size_t maxBytes, std::string& error);

// Writes `content` to `path` through a temporary file renamed into place, or
// to standard output when `path` is "-". False with `error` set when it
// could not be written; no half-written file is left behind. What is no
// regular file, or a write-protected one, is refused and left as it is.
bool WriteOutput(const std::string& path, std::string_view content, std::string& error);

// Whether `a` and `b` name the same existing file (links followed).
bool SameFile(const std::string& a, const std::string& b);

// Bytes meant for standard output, held back until `release` sends them,
// so that an output that fails part way sends nothing. Up to `inMemory`
// bytes are held in memory, the rest in a temporary file that is gone when
// the object is.
class HeldStandardOutput : public ByteSink {
 public:
  static constexpr std::size_t kInMemory = std::size_t{16} << 20;

  explicit HeldStandardOutput(std::size_t inMemory = kInMemory) : inMemory_(inMemory) {}
  HeldStandardOutput(const HeldStandardOutput&) = delete;
  HeldStandardOutput& operator=(const HeldStandardOutput&) = delete;
  ~HeldStandardOutput() override;

  bool write(std::string_view bytes) override;
  // Sends everything held to standard output; false with error() set when
  // it could not.
  bool release();
  // The errno value of the first failure, 0 when there was none.
  int error() const { return error_; }

 private:
  bool fail(int error);

  std::size_t inMemory_;
  std::string memory_;
  std::FILE* spill_ = nullptr;
  int error_ = 0;
};

bool StandardErrorIsTerminal();
// Columns of the terminal on standard error; 80 when unknown.
int StandardErrorColumns();

}  // namespace kelo::platform
