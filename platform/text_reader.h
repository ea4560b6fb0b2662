// Reading the program's text files (menu file, help files, colour
// configuration, project and graph files) character by character, line by
// line, and numbers free-format, as these files have always been read.
//
// The whole file is read into memory when it is opened; what is larger than
// the caller's limit is not read at all. Line ends may be
// CR LF, LF or a lone CR. The end of the file is reached when no character is
// left or the next one is the end-of-file mark (26).
//
// Numbers: blanks, tabs, line ends and every other character with a code of
// 32 or below are skipped before the number; the number's token then runs to
// the next such character or the end of the file (only its first 64
// characters count). A number asked for when nothing but such characters
// remains before the end of the file reads as 0 without a failure. A token
// that is not a number is a failure: the plain forms throw InputError (error
// 106, with the token's place), the try-forms return false and leave the
// place in failurePlace().
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/safe_open.h"

namespace kelo::platform {

inline constexpr char kEndOfFileMark = 26;

class TextReader {
 public:
  TextReader() = default;

  // Reads the regular file at `path` whole, if it holds at most `maxBytes`
  // (see safe_open.h); false when it cannot be opened or read, is no regular
  // file or is larger (the reader is closed then, and openStatus() says why).
  bool open(const std::string& path, std::size_t maxBytes = kTextFileLimit);
  FileStatus openStatus() const { return openStatus_; }
  // Reads `content` as if it were the file `name` (the name shows in errors).
  void openText(std::string name, std::string content);
  void close();
  bool isOpen() const { return open_; }
  const std::string& fileName() const { return name_; }

  // No character left, or the end-of-file mark next.
  bool atEnd() const { return pos_ >= data_.size() || data_[pos_] == kEndOfFileMark; }
  // A line end next, or the end of the file.
  bool atLineEnd() const { return atEnd() || data_[pos_] == '\r' || data_[pos_] == '\n'; }

  // The next character, line-end characters included as they stand; at the
  // end of the file the end-of-file mark, without moving.
  char readChar();

  std::int64_t readInteger();  // throws InputError "read integer"
  double readReal();           // throws InputError "read real"
  bool tryReadInteger(std::int64_t& value);
  bool tryReadReal(double& value);

  // At most maxLength characters of the rest of the current line; stops
  // before the line end. The view points into the reader's buffer.
  std::string_view readTextView(std::size_t maxLength);
  std::string readText(std::size_t maxLength) { return std::string(readTextView(maxLength)); }
  // readText, then skipLine.
  std::string readLine(std::size_t maxLength);
  // Moves past the next line end (or to the end of the file).
  void skipLine();

  // Where the next character stands, counted from 1.
  int line() const { return line_; }
  int column() const { return column_; }
  std::string place() const;  // "line L, column C"
  // The place of the token that made the last try-form fail.
  const std::string& failurePlace() const { return failurePlace_; }

  // Throws InputError for this file with the operation, the error number and
  // the current place.
  [[noreturn]] void fail(const std::string& operation, int errorNumber) const;

 private:
  void advance();  // past one character, keeping line and column
  // Skips to the next token; false at the end of the file. On true the token
  // is [start, pos_) afterwards, cut to 64 characters in `token`.
  bool nextToken(std::string_view& token, int& tokenLine, int& tokenColumn);
  void noteFailure(int tokenLine, int tokenColumn);

  std::string name_;
  std::string data_;
  std::size_t pos_ = 0;
  int line_ = 1;
  int column_ = 1;
  bool open_ = false;
  FileStatus openStatus_ = FileStatus::Missing;
  std::string failurePlace_;
};

}  // namespace kelo::platform
