#include "screen/field.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "text/format.h"
#include "platform/keys.h"
#include "text/number_text.h"
#include "screen/screen.h"
#include "screen/windows.h"

namespace kelo {

namespace {

constexpr std::string_view kFormatError = "Error in numeric format <PRESS RETURN TO CONTINUE>";
constexpr std::string_view kRangeErrorStart = "Error in Range of values.  Must be => ";
constexpr std::string_view kRangeErrorMiddle = " and <=";
constexpr std::string_view kRangeErrorEnd = "  <PRESS RETURN>";

std::string_view SkipLeadingBlanks(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  return text.substr(i);
}

// Leading blanks, then an optional sign and decimal digits, nothing else; at
// most 32 bits.
bool ParseInteger(std::string_view text, std::int32_t& n) {
  std::int64_t value = 0;
  if (!text::ParseDecimalInteger(SkipLeadingBlanks(text), value)) return false;
  if (value < INT32_MIN || value > INT32_MAX) return false;
  n = static_cast<std::int32_t>(value);
  return true;
}

// Leading blanks, then ordinary decimal notation.
bool ParseReal(std::string_view text, double& x) { return text::ParseDecimalReal(SkipLeadingBlanks(text), x); }

// The error box of numeric entry: the message centred on its first row,
// until any key.
void ShowEntryError(std::string_view message) {
  ScopedWindow box(FrameStyle::SingleFrame, Attr(FrameOnErrorBoxes), Attr(BackgroundForErrorMessages), " ERROR ", 1, 12,
                   80, 15);
  WriteLine({1, kCentred}, Attr(BackgroundForErrorMessages), message);
  ReadKey();
}

void ShowRangeError(const std::string& low, const std::string& high) {
  std::string message;
  message.reserve(kRangeErrorStart.size() + low.size() + kRangeErrorMiddle.size() + high.size() +
                  kRangeErrorEnd.size());
  message.append(kRangeErrorStart).append(low).append(kRangeErrorMiddle).append(high).append(kRangeErrorEnd);
  ShowEntryError(message);
}

}  // namespace

FieldEditor::FieldEditor(Position at, int maxLength, std::string_view prompt, std::string_view text,
                         std::uint8_t exitCode)
    : row_(at.row), maxLength_(std::clamp(maxLength, 0, kFieldTextMax)), column_(at.column), exitCode_(exitCode) {
  if (prompt.size() > kFieldTextMax) prompt = prompt.substr(0, kFieldTextMax);
  prompt_ = prompt;
  start_ = prompt_.empty() ? column_ : column_ + static_cast<int>(prompt_.size()) + 1;
  // The buffer is the text padded with blanks to the maximum length; an
  // initial text longer than that is kept whole. Behind the text the buffer
  // holds blanks only, so the text returned is always the text shown.
  buffer_ = std::string(text.substr(0, kFieldTextMax));
  length_ = static_cast<int>(buffer_.size());
  if (length_ < maxLength_) buffer_.resize(static_cast<std::size_t>(maxLength_), ' ');
  cursor_ = length_ + 1;
}

void FieldEditor::show() {
  SetCursorVisible(true);
  attr_ = Attr(MenuColor);
  SetTextAttr(attr_);
  if (!prompt_.empty()) {
    std::string shown(prompt_);
    shown.push_back(' ');
    WriteLine({row_, column_}, attr_, shown);
  }
  showBuffer();
  placeCursor();
}

void FieldEditor::placeCursor() const { GotoXY(start_ + cursor_ - 1, row_); }

void FieldEditor::showBuffer() const { WriteLine({row_, start_}, attr_, buffer_); }

// Removes the character at index i and closes the gap.
void FieldEditor::removeAt(int i) {
  buffer_.erase(static_cast<std::size_t>(i), 1);
  buffer_.push_back(' ');
  --length_;
  showBuffer();
}

bool FieldEditor::handleKey(Key key) {
  if (ended_) return true;
  const int ch = CharacterOf(key);
  if (firstKey_) {
    firstKey_ = false;
    // Typing a character first replaces the old text; an editing key keeps it.
    if (ch >= 33 && ch <= 126) {
      std::fill(buffer_.begin(), buffer_.end(), ' ');
      showBuffer();
      length_ = 0;
      cursor_ = 1;
    }
  }

  if (ch >= 32 && ch <= 125) {
    if (cursor_ > maxLength_) {
      Bell();
      return false;
    }
    if (cursor_ > length_) ++length_;
    buffer_[static_cast<std::size_t>(cursor_ - 1)] = static_cast<char>(ch);
    WriteLine({row_, start_ + cursor_ - 1}, attr_,
              std::string_view(&buffer_[static_cast<std::size_t>(cursor_ - 1)], 1));
    ++cursor_;
    return false;
  }

  switch (key) {
    case Key::Left:
      if (cursor_ > 1) {
        --cursor_;
      } else {
        Bell();
      }
      break;
    case Key::Right:
      if (cursor_ <= maxLength_) {
        if (cursor_ <= length_) {
          ++cursor_;
        } else {
          Bell();
        }
      }
      break;
    case Key::Backspace:
      // The character before the cursor goes and the rest of the text
      // closes up behind it.
      if (cursor_ > 1) {
        --cursor_;
        removeAt(cursor_ - 1);
      } else {
        Bell();
      }
      break;
    case Key::Del:
      if (cursor_ <= length_) removeAt(cursor_ - 1);
      break;
    case Key::Enter:
      exitCode_ = 1;
      ended_ = true;
      break;
    case Key::Escape:
      exitCode_ = 0;
      escaped_ = true;
      ended_ = true;
      break;
    case Key::Down:
    case Key::Up:
    case Key::Home:
    case Key::End:
      // The vertical keys end a field only after a field ended with Enter
      // or Down.
      if (exitCode_ == 1) {
        exitCode_ = key == Key::Down ? 1 : key == Key::Up ? 2 : key == Key::Home ? 3 : 4;
        ended_ = true;
      }
      break;
    default:
      break;  // other keys do nothing
  }
  return ended_;
}

bool EditField(Position at, int maxLength, std::string_view prompt, std::string& text, std::uint8_t& exitCode) {
  FieldEditor editor(at, maxLength, prompt, text, exitCode);
  editor.show();
  while (!editor.ended()) {
    editor.placeCursor();
    editor.handleKey(ReadKey());
  }
  SetCursorVisible(false);
  exitCode = editor.exitCode();
  if (editor.escaped()) return false;
  text = editor.text();
  return true;
}

void ReadNumber(Position at, int low, int high, int maxLength, std::int16_t& value, std::string_view prompt,
                std::uint8_t& exitCode) {
  std::string text = text::FormatInteger(value);
  for (;;) {
    if (!EditField(at, maxLength, prompt, text, exitCode)) return;  // Esc: value was never touched
    std::int32_t n = 0;
    if (!ParseInteger(text, n)) {
      ShowEntryError(kFormatError);
    } else if (n < low || n > high) {
      ShowRangeError(text::FormatInteger(low, 3), text::FormatInteger(high, 4));
    } else {
      value = static_cast<std::int16_t>(n);
      return;
    }
  }
}

void ReadNumber(Position at, double low, double high, int messageWidth, int width, int decimals, int maxLength,
                double& value, std::string_view prompt, std::uint8_t& exitCode) {
  const std::string initial = text::FormatFixedExact(value, width, decimals, maxLength);
  std::string text = initial;
  for (;;) {
    if (!EditField(at, maxLength, prompt, text, exitCode)) return;
    double x = 0;
    // An untouched field stands for the stored value itself, which may carry
    // more decimals than the field shows.
    if (text == initial) {
      x = value;
    } else if (!ParseReal(text, x)) {
      ShowEntryError(kFormatError);
      continue;
    }
    if (!(x >= low && x <= high)) {
      ShowRangeError(text::FormatFixed(low, messageWidth, decimals),
                     text::FormatFixed(high, messageWidth, decimals));
      continue;
    }
    value = x;
    return;
  }
}

}  // namespace kelo
