/*
 * Moves whole inputs and outputs between the command-line commands and files or standard streams,
 * and reports failures as text or as an errno value. HeldStandardOutput collects bytes through
 * `write`, first in memory and then in a temporary file, until `release` sends them on. Its first
 * error is kept and makes each later `write` or `release` fail.
 */
#include "platform/batch_io.h"

#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "platform/safe_open.h"
#include "platform/staged_file.h"

namespace kelo::platform {

namespace {

// A failure that left no code is reported as an I/O error, not as success.
std::string SystemError(int code) { return ErrorText(code != 0 ? code : EIO); }

}  // namespace

std::optional<std::string> ReadFileBytes(const std::string& path, std::size_t maxBytes, std::string& error) {
  std::string content;
  const FileStatus status = ReadRegularFile(path, maxBytes, content);
  if (status == FileStatus::Ok) return content;
  // errno has to be read before another call can change it.
  error = ReadFailureText(path, status, errno, maxBytes);
  return std::nullopt;
}

bool WriteOutput(const std::string& path, std::string_view content, std::string& error) {
  if (path == "-") {
    if (std::fwrite(content.data(), 1, content.size(), stdout) != content.size() || std::fflush(stdout) != 0) {
      error = SystemError(errno);
      return false;
    }
    return true;
  }
  struct stat info {};
  if (stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
    error = ErrorText(S_ISDIR(info.st_mode) ? EISDIR : kNotARegularFile);
    return false;
  }
  // Staged as the run's outputs are: a write-protected file is refused, and
  // a signal during the write leaves no temporary file.
  StagedFile file;
  if (!file.open(path) || !file.write(content) || !file.commit()) {
    error = SystemError(file.error());
    return false;
  }
  return true;
}

bool SameFile(const std::string& a, const std::string& b) {
  // A path that does not exist matches nothing, not even itself.
  struct stat first {}, second {};
  return stat(a.c_str(), &first) == 0 && stat(b.c_str(), &second) == 0 && first.st_dev == second.st_dev &&
         first.st_ino == second.st_ino;
}

HeldStandardOutput::~HeldStandardOutput() {
  if (spill_ != nullptr) std::fclose(spill_);
}

bool HeldStandardOutput::fail(int error) {
  if (error_ == 0) error_ = error != 0 ? error : EIO;
  return false;
}

bool HeldStandardOutput::write(std::string_view bytes) {
  if (error_ != 0) return false;
  // memory_ never grows past inMemory_, so the subtraction cannot wrap: with a limit of 10 and 8
  // bytes held, 2 more stay in memory, while 3 start the temporary file. From then on each write
  // goes to that file, which keeps the bytes in order.
  if (spill_ == nullptr && bytes.size() <= inMemory_ - memory_.size()) {
    memory_ += bytes;
    return true;
  }
  if (spill_ == nullptr) {
    errno = 0;
    spill_ = std::tmpfile();
    if (spill_ == nullptr) return fail(errno);
    if (std::fwrite(memory_.data(), 1, memory_.size(), spill_) != memory_.size()) return fail(errno);
    std::string().swap(memory_);
  }
  if (std::fwrite(bytes.data(), 1, bytes.size(), spill_) != bytes.size()) return fail(errno);
  return true;
}

bool HeldStandardOutput::release() {
  if (error_ != 0) return false;
  StandardOutputSink out;
  if (spill_ == nullptr) {
    if (!out.write(memory_)) return fail(out.error());
    return true;
  }
  if (std::fflush(spill_) != 0 || std::fseek(spill_, 0, SEEK_SET) != 0) return fail(errno);
  std::string chunk(std::size_t{1} << 16, '\0');
  for (;;) {
    const std::size_t n = std::fread(chunk.data(), 1, chunk.size(), spill_);
    if (n > 0 && !out.write(std::string_view(chunk.data(), n))) return fail(out.error());
    if (n < chunk.size()) break;
  }
  // A short read means either the end or an error, and only ferror tells which.
  if (std::ferror(spill_)) return fail(errno);
  return true;
}

bool StandardErrorIsTerminal() { return isatty(STDERR_FILENO) == 1; }

int StandardErrorColumns() {
  struct winsize size {};
  // A terminal may report 0 columns, which counts as unknown.
  if (ioctl(STDERR_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) return size.ws_col;
  return 80;
}

}  // namespace kelo::platform
