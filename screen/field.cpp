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

std::uint8_t LastFieldExit = 0;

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
  SavedWindow saved;
  OpenWindow(FrameStyle::SingleFrame, Attr(FrameOnErrorBoxes), Attr(BackgroundForErrorMessages), " ERROR ", 1, 12,
             80, 15, saved);
  WriteLine(-1, 1, Attr(BackgroundForErrorMessages), message);
  ReadKeyCode();
  CloseWindow(saved);
}

void ShowRangeError(const std::string& low, const std::string& high) {
  std::string message;
  message.reserve(kRangeErrorStart.size() + low.size() + kRangeErrorMiddle.size() + high.size() +
                  kRangeErrorEnd.size());
  message.append(kRangeErrorStart).append(low).append(kRangeErrorMiddle).append(high).append(kRangeErrorEnd);
  ShowEntryError(message);
}

}  // namespace

void EditField(int column, int row, int maxLength, std::string_view prompt, std::string& text, bool& escaped,
               std::uint8_t& exitCode) {
  using namespace keys;
  SetCursorVisible(true);
  escaped = false;
  maxLength = std::clamp(maxLength, 0, kFieldTextMax);
  if (prompt.size() > kFieldTextMax) prompt = prompt.substr(0, kFieldTextMax);

  // The buffer is the text padded with blanks to the maximum length; an
  // initial text longer than that is kept whole. Behind the text the buffer
  // holds blanks only, so the text returned is always the text shown.
  std::string buffer(std::string_view(text).substr(0, kFieldTextMax));
  int length = static_cast<int>(buffer.size());
  if (length < maxLength) buffer.resize(static_cast<std::size_t>(maxLength), ' ');
  int cursor = length + 1;

  const std::uint8_t attr = Attr(MenuColor);
  SetTextAttr(attr);
  int start = column;
  if (!prompt.empty()) {
    std::string shown(prompt);
    shown.push_back(' ');
    WriteLine(column, row, attr, shown);
    start = column + static_cast<int>(shown.size());
  }
  auto showBuffer = [&] { WriteLine(start, row, attr, buffer); };
  // Removes the character at index i and closes the gap.
  auto removeAt = [&](int i) {
    buffer.erase(static_cast<std::size_t>(i), 1);
    buffer.push_back(' ');
    --length;
    showBuffer();
  };
  showBuffer();

  bool firstKey = true;
  bool ended = false;
  while (!ended) {
    GotoXY(start + cursor - 1, row);
    const std::uint8_t key = ReadKeyCode();
    if (firstKey) {
      firstKey = false;
      // Typing a character first replaces the old text; an editing key keeps it.
      if (key >= 33 && key <= 126) {
        std::fill(buffer.begin(), buffer.end(), ' ');
        showBuffer();
        length = 0;
        cursor = 1;
      }
    }

    if (key >= 32 && key <= 125) {
      if (cursor > maxLength) {
        Bell();
        continue;
      }
      if (cursor > length) ++length;
      buffer[static_cast<std::size_t>(cursor - 1)] = static_cast<char>(key);
      WriteLine(start + cursor - 1, row, attr, std::string_view(&buffer[static_cast<std::size_t>(cursor - 1)], 1));
      ++cursor;
      continue;
    }

    switch (key) {
      case Extended(kLeft):
        if (cursor > 1) {
          --cursor;
        } else {
          Bell();
        }
        break;
      case Extended(kRight):
        if (cursor <= maxLength) {
          if (cursor <= length) {
            ++cursor;
          } else {
            Bell();
          }
        }
        break;
      case kBackspace:
        // The character before the cursor goes and the rest of the text
        // closes up behind it.
        if (cursor > 1) {
          --cursor;
          removeAt(cursor - 1);
        } else {
          Bell();
        }
        break;
      case Extended(kDel):
        if (cursor <= length) removeAt(cursor - 1);
        break;
      case kEnter:
        exitCode = 1;
        ended = true;
        break;
      case kEscape:
        exitCode = 0;
        escaped = true;
        ended = true;
        break;
      case Extended(kDown):
      case Extended(kUp):
      case Extended(kHome):
      case Extended(kEnd):
        // The vertical keys end a field only after a field ended with Enter
        // or Down.
        if (exitCode == 1) {
          exitCode = key == Extended(kDown) ? 1 : key == Extended(kUp) ? 2 : key == Extended(kHome) ? 3 : 4;
          ended = true;
        }
        break;
      default:
        break;  // other keys do nothing
    }
  }

  SetCursorVisible(false);
  if (!escaped) text = buffer.substr(0, static_cast<std::size_t>(length));
}

void ReadNumber(int column, int row, int low, int high, int maxLength, std::int16_t& value, std::string_view prompt,
                std::uint8_t& exitCode) {
  std::string text = text::FormatInteger(value);
  for (;;) {
    bool escaped = false;
    EditField(column, row, maxLength, prompt, text, escaped, exitCode);
    if (escaped) return;  // value was never touched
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

void ReadNumber(int column, int row, double low, double high, int messageWidth, int width, int decimals,
                int maxLength, double& value, std::string_view prompt, std::uint8_t& exitCode) {
  const std::string initial = text::FormatFixedExact(value, width, decimals, maxLength);
  std::string text = initial;
  for (;;) {
    bool escaped = false;
    EditField(column, row, maxLength, prompt, text, escaped, exitCode);
    if (escaped) return;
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
