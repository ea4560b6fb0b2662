// Field entry: a one-line text field with its own small editor, and integer
// and real entry with format and range checks.
//
// Positions are relative to the current window, column and row from 1. All
// of a field is written in "Menu Color", which also stays the attribute of
// the cursor-based output afterwards.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/keys.h"
#include "screen/screen.h"

namespace kelo {

// The field-exit byte a field takes by reference (exitCode below): on entry
// to a field, 1 lets the vertical keys end it; on return it says how the
// field ended (0 Esc, 1 Enter or Down, 2 Up, 3 Home, 4 End). The program
// keeps one that most of its fields share (Program::fieldExit), so how one
// field ended changes how the next one behaves.

// Longest text a field holds.
inline constexpr int kFieldTextMax = 60;

// Edits `text` in a field of maxLength characters at `at`, behind `prompt`
// and one blank when the prompt is not empty. The first key, when
// it is a printable character other than the blank, empties the field first;
// typing overwrites; Backspace and Del remove a character and close the gap
// behind it. On every end but Esc, text receives the text as it stands in
// the field (blanks kept) and the result is true; on Esc it is left alone
// and the result is false. exitCode: the field-exit byte above.
bool EditField(Position at, int maxLength, std::string_view prompt, std::string& text, std::uint8_t& exitCode);

// The editor behind EditField, driven one key at a time, for callers that
// read the keys themselves (a table of fields, the file picker): they show
// the field, hand it each key they do not take for themselves and read the
// outcome once it has ended. EditField is show, then placeCursor and
// handleKey(ReadKey()) until ended, then the cursor hidden.
class FieldEditor {
 public:
  // The field as EditField takes it; `exitCode` is the byte the field starts
  // with (1 lets the vertical keys end it).
  FieldEditor(Position at, int maxLength, std::string_view prompt, std::string_view text, std::uint8_t exitCode);

  // Draws the prompt and the text in "Menu Color" (also made the text
  // attribute), shows the cursor and puts it on the editing position.
  void show();
  // Puts the cursor on the editing position (before each key is read).
  void placeCursor() const;
  // One key. True when it ended the field (a field that has ended takes no
  // more keys).
  bool handleKey(Key key);

  bool ended() const { return ended_; }
  bool escaped() const { return escaped_; }
  // How the field ended; while it has not, the starting byte.
  std::uint8_t exitCode() const { return exitCode_; }
  // The text as it stands in the field, blanks kept.
  std::string text() const { return buffer_.substr(0, static_cast<std::size_t>(length_)); }

 private:
  void showBuffer() const;
  void removeAt(int index);

  int row_;
  int maxLength_;
  std::string prompt_;
  int column_;  // of the prompt
  int start_;   // column of the text
  std::string buffer_;
  int length_;
  int cursor_;
  std::uint8_t attr_ = 0;
  std::uint8_t exitCode_;
  bool firstKey_ = true;
  bool ended_ = false;
  bool escaped_ = false;
};

// Integer entry: edits `value` until a whole number in low..high is entered
// or Esc is pressed (then value keeps what it held). Format and range errors
// are shown in an error box, and the user tries again on the text as left.
void ReadNumber(Position at, int low, int high, int maxLength, std::int16_t& value, std::string_view prompt,
                std::uint8_t& exitCode);

// Real entry: as above; the field starts with the value written `width`
// wide with `decimals` decimals, or with the more decimals it needs to be
// shown exactly when that fits maxLength, and the range message shows the
// bounds `messageWidth` wide with `decimals` decimals. A field accepted with
// its starting text unchanged keeps the stored value as it is (it is never
// rounded to the decimals shown); it must still lie in low..high.
void ReadNumber(Position at, double low, double high, int messageWidth, int width, int decimals, int maxLength,
                double& value, std::string_view prompt, std::uint8_t& exitCode);

}  // namespace kelo
