/*
 * Serves characters, text and numbers from one buffer through a single position, so the kinds of
 * read can be mixed, each going on where the last one stopped. Line and column move along with the
 * position to give errors a place. Number reads cut a token first and convert it afterwards; when
 * that fails, the token's start is kept, and the throwing forms pass it on.
 */
#include "platform/text_reader.h"

#include <utility>

#include "platform/input_error.h"
#include "text/number_text.h"

namespace kelo::platform {

namespace {

constexpr std::size_t kTokenLength = 64;

// Without the cast, characters above 127 would be negative where char is signed, and would count
// as separators.
bool IsSeparator(char c) { return static_cast<unsigned char>(c) <= 32; }

std::string PlaceText(int line, int column) {
  return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

}  // namespace

bool TextReader::open(const std::string& path, std::size_t maxBytes) {
  close();
  std::string content;
  openStatus_ = ReadRegularFile(path, maxBytes, content);
  if (openStatus_ != FileStatus::Ok) return false;
  openText(path, std::move(content));
  return true;
}

void TextReader::openText(std::string name, std::string content) {
  name_ = std::move(name);
  data_ = std::move(content);
  pos_ = 0;
  line_ = 1;
  column_ = 1;
  open_ = true;
  openStatus_ = FileStatus::Ok;
  failurePlace_.clear();
}

void TextReader::close() {
  name_.clear();
  data_.clear();
  // clear alone would normally keep the memory of a large file. Views handed out earlier are no
  // longer valid from here on.
  data_.shrink_to_fit();
  pos_ = 0;
  line_ = 1;
  column_ = 1;
  open_ = false;
}

void TextReader::advance() {
  const char c = data_[pos_++];
  if (c == '\n' || (c == '\r' && (pos_ >= data_.size() || data_[pos_] != '\n'))) {
    ++line_;
    column_ = 1;
  } else {
    ++column_;
  }
}

char TextReader::readChar() {
  if (atEnd()) return kEndOfFileMark;
  const char c = data_[pos_];
  advance();
  return c;
}

bool TextReader::nextToken(std::string_view& token, int& tokenLine, int& tokenColumn) {
  while (!atEnd() && IsSeparator(data_[pos_])) advance();
  if (atEnd()) return false;
  // Taken after the separators are skipped, so the place is the token's own, perhaps several lines
  // further down.
  tokenLine = line_;
  tokenColumn = column_;
  const std::size_t start = pos_;
  // Tokens hold no line ends, so the column simply moves on.
  while (pos_ < data_.size() && !IsSeparator(data_[pos_])) ++pos_;
  column_ += static_cast<int>(pos_ - start);
  std::size_t length = pos_ - start;
  // Only the view is cut. A token of 70 characters is still passed whole, so its last 6 are not
  // read as the next number.
  if (length > kTokenLength) length = kTokenLength;
  token = std::string_view(data_.data() + start, length);
  return true;
}

void TextReader::noteFailure(int tokenLine, int tokenColumn) { failurePlace_ = PlaceText(tokenLine, tokenColumn); }

bool TextReader::tryReadInteger(std::int64_t& value) {
  std::string_view token;
  int tokenLine = 0, tokenColumn = 0;
  if (!nextToken(token, tokenLine, tokenColumn)) {
    value = 0;
    return true;
  }
  // The token is already consumed when parsing fails, so another read goes on behind it.
  if (text::ParseDecimalInteger(token, value)) return true;
  noteFailure(tokenLine, tokenColumn);
  return false;
}

bool TextReader::tryReadReal(double& value) {
  std::string_view token;
  int tokenLine = 0, tokenColumn = 0;
  if (!nextToken(token, tokenLine, tokenColumn)) {
    value = 0;
    return true;
  }
  if (text::ParseDecimalReal(token, value)) return true;
  noteFailure(tokenLine, tokenColumn);
  return false;
}

std::int64_t TextReader::readInteger() {
  std::int64_t value = 0;
  // The reader's position is past the token by now, so the error carries the noted place instead
  // of place().
  if (!tryReadInteger(value)) throw InputError(name_, "read integer", kErrorInvalidNumericFormat, failurePlace_);
  return value;
}

double TextReader::readReal() {
  double value = 0;
  if (!tryReadReal(value)) throw InputError(name_, "read real", kErrorInvalidNumericFormat, failurePlace_);
  return value;
}

// No line end is crossed, so the column can move by the length alone. The view holds only until
// the buffer is replaced or closed.
std::string_view TextReader::readTextView(std::size_t maxLength) {
  const std::size_t start = pos_;
  while (pos_ - start < maxLength && !atLineEnd()) ++pos_;
  column_ += static_cast<int>(pos_ - start);
  return std::string_view(data_.data() + start, pos_ - start);
}

std::string TextReader::readLine(std::size_t maxLength) {
  std::string text = readText(maxLength);
  // Drops what exceeds maxLength too: with a limit of 4, "abcdef" gives "abcd" and the next read
  // starts on the following line.
  skipLine();
  return text;
}

void TextReader::skipLine() {
  while (!atLineEnd()) advance();
  if (atEnd()) return;
  const char c = data_[pos_];
  advance();
  // The LF after a CR belongs to the same line end; left there, it would read as an extra empty
  // line.
  if (c == '\r' && pos_ < data_.size() && data_[pos_] == '\n') advance();
}

std::string TextReader::place() const { return PlaceText(line_, column_); }

void TextReader::fail(const std::string& operation, int errorNumber) const {
  throw InputError(name_, operation, errorNumber, place());
}

}  // namespace kelo::platform
