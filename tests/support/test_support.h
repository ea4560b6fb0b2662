// Helpers shared by the test suites.
#pragma once

#include <sys/resource.h>

#include <filesystem>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "platform/staged_file.h"
#include "platform/virtual_console.h"

namespace kelo::test {

// A fresh empty directory under the system's temporary directory, removed
// when the object goes; the current directory is changed into it and back.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }
  // Writes a file in the directory (bytes as given) and returns its path.
  std::filesystem::path write(const std::string& name, const std::string& content) const;
  std::string read(const std::string& name) const;

 private:
  std::filesystem::path path_;
  std::filesystem::path previous_;
};

// The number of entries (files and directories) in `dir`.
std::size_t FilesIn(const std::filesystem::path& dir);

// Waits (up to 5 s) for a file whose name starts with `prefix` to appear in
// `dir`, then sends SIGTERM to `pid`; false when none appeared.
bool SignalWhileTemporaryFileExists(int pid, const std::filesystem::path& dir, const std::string& prefix);

// A limit on the size of the files this process writes, standing in for a
// full disk: writes past `bytes` fail with EFBIG, SIGXFSZ ignored. Leaving
// the scope puts the old limit and the old handling of the signal back.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes);
  ~FileSizeLimit();
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;
  bool set() const { return set_; }  // the limit is in force

 private:
  rlimit saved_{};
  bool haveSaved_ = false;
  bool set_ = false;
  void (*handler_)(int) = nullptr;
};

// A byte sink that keeps everything it is given, in `text`.
class StringSink : public platform::ByteSink {
 public:
  bool write(std::string_view bytes) override {
    text.append(bytes);
    return true;
  }
  std::string text;
};

// Adds keys to the console's script. Characters stand for themselves; named
// keys are written in angle brackets: <Enter> <Esc> <BS> <Tab> <Left> <Right>
// <Up> <Down> <Home> <End> <PgUp> <PgDn> <Ins> <Del> <F1> ... <F10>. A "<"
// that starts no such name is an ordinary character.
void TypeKeys(platform::VirtualConsole& console, std::string_view keys);

// Snapshots of the page. The text of rows firstRow to lastRow, columns
// firstColumn to lastColumn, one line per row, in UTF-8 with the code page's
// box and block characters as their Unicode look-alikes, trailing blanks
// dropped.
std::string ScreenText(const platform::Page& page, int firstRow, int lastRow, int firstColumn = 1,
                       int lastColumn = platform::kScreenColumns);

// Compares rows of the page with a multi-line literal, one line per row from
// firstRow, over columns firstColumn to lastColumn. A line break opening or
// closing the literal is ignored, and so are trailing blanks, so a raw string
// can be laid out as the screen looks:
//   EXPECT_TRUE(ScreenRowsAre(vc.page(), 14, 50, 80, R"(
//   ┌───────── Hot Keys ──────────┐
//   │ F1 : Help                   │
//   )"));
// On failure it shows every row with its number, and for each row that
// differs the expected line (-) and the one on the screen (+).
::testing::AssertionResult ScreenRowsAre(const platform::Page& page, int firstRow, int firstColumn, int lastColumn,
                                         std::string_view expected);
inline ::testing::AssertionResult ScreenRowsAre(const platform::Page& page, int firstRow, std::string_view expected) {
  return ScreenRowsAre(page, firstRow, 1, platform::kScreenColumns, expected);
}

}  // namespace kelo::test
