/*
 * Lays framed boxes over the screen and takes them away again. OpenWindow copies the covered cells
 * and the current window into a SavedWindow, draws the box and makes its inside the current
 * window; CloseWindow puts both back. Overlapping boxes must therefore be closed in reverse order,
 * or an older copy is written over a box still open. The message, notice, status and question
 * boxes open a ScopedWindow and write into it with window-relative positions.
 */
#include "screen/windows.h"

#include <algorithm>

#include "platform/cp437.h"

namespace kelo {

namespace {

// Top-left, top-right, bottom-left, bottom-right, horizontal, vertical, left
// tee, right tee, for each style.
constexpr std::uint8_t kFrameChars[4][8] = {
    {0xDA, 0xBF, 0xC0, 0xD9, 0xC4, 0xB3, 0xC3, 0xB4},  // single
    {0xDA, 0xBF, 0xC0, 0xD9, 0xC4, 0xB3, 0xC3, 0xB4},  // menu
    {0xC2, 0xC2, 0xC0, 0xD9, 0xC4, 0xB3, 0xC3, 0xB4},  // pull-down
    {0xD6, 0xB7, 0xD3, 0xBD, 0xC4, 0xBA, 0xC7, 0xB6},  // alert
};

void WriteRun(std::uint8_t ch, int count, int row, int column, std::uint8_t attr) {
  // Boxes one or two columns wide ask for a run of -1 or 0. A negative count must not reach the
  // string constructor, where it would turn into a huge size.
  if (count <= 0) return;
  std::string run(static_cast<std::size_t>(count), static_cast<char>(ch));
  WriteAt({row, column}, attr, run);
}

void WriteChar(std::uint8_t ch, int row, int column, std::uint8_t attr) {
  char c = static_cast<char>(ch);
  WriteAt({row, column}, attr, std::string_view(&c, 1));
}

// Waits for one key of any kind, extended keys included.
void WaitForAnyKey() { ReadKey(); }

}  // namespace

// The style's value is the row index into kFrameChars, so the order of FrameStyle and of the
// table's rows must agree.
const std::uint8_t* FrameChars(FrameStyle style) { return kFrameChars[static_cast<int>(style)]; }

void DrawFrame(FrameStyle style, int left, int top, int width, int height, std::uint8_t attr) {
  const std::uint8_t* f = FrameChars(style);
  WriteChar(f[0], top, left, attr);
  WriteRun(f[4], width - 2, top, left + 1, attr);
  WriteChar(f[1], top, left + width - 1, attr);
  // The last row belongs to the box: top 10 and height 3 give bottom 12, with side pieces on row
  // 11 only.
  int bottom = top + height - 1;
  WriteChar(f[2], bottom, left, attr);
  WriteRun(f[4], width - 2, bottom, left + 1, attr);
  WriteChar(f[3], bottom, left + width - 1, attr);
  for (int row = top + 1; row <= top + height - 2; ++row) {
    WriteChar(f[5], row, left, attr);
    WriteChar(f[5], row, left + width - 1, attr);
  }
}

void ClearBoxInside(int left, int top, int width, int height, std::uint8_t attr) {
  // Touches the inside only, so it can follow DrawFrame without harming the frame. A box lower
  // than three rows has no inside and nothing is cleared.
  for (int row = top + 1; row <= top + height - 2; ++row) WriteRun(' ', width - 2, row, left + 1, attr);
}

std::vector<ScreenCell> SaveAndDrawBox(FrameStyle style, int left, int top, int width, int height,
                                       std::uint8_t frameAttr, std::uint8_t insideAttr) {
  std::vector<ScreenCell> cells(static_cast<std::size_t>(std::max(0, width * height)));
  // The copy has to come before DrawFrame, which overwrites these cells. They are stored row by
  // row, cell (r, c) at r * width + c, the layout RestoreBox reads back.
  for (int r = 0; r < height; ++r) CopyFromScreen(top + r, left, width, cells.data() + r * width);
  DrawFrame(style, left, top, width, height, frameAttr);
  ClearBoxInside(left, top, width, height, insideAttr);
  return cells;
}

void RestoreBox(std::vector<ScreenCell>& cells, int left, int top, int width, int height) {
  // Once restored the vector is empty, so a second call for the same box copies nothing and cannot
  // bring back an outdated picture.
  if (cells.size() >= static_cast<std::size_t>(std::max(0, width * height))) {
    for (int r = 0; r < height; ++r) CopyToScreen(cells.data() + r * width, top + r, left, width);
  }
  cells.clear();
  cells.shrink_to_fit();
}

void OpenWindow(FrameStyle style, std::uint8_t frameAttr, std::uint8_t insideAttr, std::string_view title, int left,
                int top, int right, int bottom, SavedWindow& saved) {
  if (title.size() > 80) title = title.substr(0, 80);
  int width = right - left + 1;
  int height = bottom - top + 1;
  // Positions and sizes are kept in single bytes, which holds as long as they stay within 0-255.
  saved.left = static_cast<std::uint8_t>(left);
  saved.top = static_cast<std::uint8_t>(top);
  saved.width = static_cast<std::uint8_t>(width);
  saved.height = static_cast<std::uint8_t>(height);
  // Read before SetWindow below replaces it; CloseWindow returns to this window.
  TextWindow previous = CurrentWindow();
  saved.previousLeft = static_cast<std::uint8_t>(previous.left);
  saved.previousTop = static_cast<std::uint8_t>(previous.top);
  saved.previousRight = static_cast<std::uint8_t>(previous.right);
  saved.previousBottom = static_cast<std::uint8_t>(previous.bottom);
  saved.cells = SaveAndDrawBox(style, left, top, width, height, frameAttr, insideAttr);
  if (height >= 3) {
    SetWindow(left + 1, top + 1, right - 1, bottom - 1);
  } else {
    // Without an inside there is nothing to make current. The window stays the same, but the call
    // still moves the cursor to its first cell.
    SetWindow(previous);
  }
  if (!title.empty()) {
    // Written after the frame, over its top line, and in the WindowFrame colour whatever frameAttr
    // is. " Error Message " (15 characters) in a box from column 5 to 75 (71 wide) starts at 5 +
    // 56 / 2 = 33.
    WriteAt({top, left + (width - static_cast<int>(title.size())) / 2}, Attr(WindowFrame), title);
  }
  // CloseWindow does not show the cursor again; a caller that needs it visible has to turn it on.
  SetCursorVisible(false);
}

void CloseWindow(SavedWindow& saved) {
  platform::Page& p = platform::InstalledConsole().page();
  // Kept here because SetWindow below moves the cursor to the window's first cell.
  int row = p.cursorRow, column = p.cursorColumn;
  RestoreBox(saved.cells, saved.left, saved.top, saved.width, saved.height);
  SetWindow(saved.previousLeft, saved.previousTop, saved.previousRight, saved.previousBottom);
  // Closing does not move the cursor.
  p.cursorRow = row;
  p.cursorColumn = column;
}

// own_ is only passed by reference here. It is filled in the body of the constructor below, after
// the members have been initialised.
ScopedWindow::ScopedWindow(FrameStyle style, std::uint8_t frameAttr, std::uint8_t insideAttr, std::string_view title,
                           int left, int top, int right, int bottom)
    : ScopedWindow(own_, style, frameAttr, insideAttr, title, left, top, right, bottom) {}

ScopedWindow::ScopedWindow(SavedWindow& saved, FrameStyle style, std::uint8_t frameAttr, std::uint8_t insideAttr,
                           std::string_view title, int left, int top, int right, int bottom)
    : saved_(saved) {
  OpenWindow(style, frameAttr, insideAttr, title, left, top, right, bottom, saved_);
}

// The lines are views into `text`, so its characters must outlive them. An empty text gives one
// empty line, a width below 1 gives none.
std::vector<std::string_view> WrapText(std::string_view text, int width) {
  std::vector<std::string_view> lines;
  if (width < 1) return lines;
  const std::size_t room = static_cast<std::size_t>(width);
  if (text.size() <= room) {
    lines.push_back(text);
    return lines;
  }
  while (!text.empty()) {
    if (text.size() <= room) {
      lines.push_back(text);
      break;
    }
    // Break at the last blank that leaves the line within the width; a word
    // longer than the width is broken where the width ends.
    std::size_t end = text.rfind(' ', room);
    // `next` stays at the blank found while `end` moves back over a run of blanks, so the line
    // loses its trailing blanks. The search includes position `room`: "one two three" at width 7
    // finds the blank at 7 and yields a full "one two", then "three".
    std::size_t next = end;
    if (end == std::string_view::npos || end == 0) {
      end = next = room;
    } else {
      while (end > 0 && text[end - 1] == ' ') --end;
      // Only blanks lie before the break, so the line would be empty; it is cut at the width
      // instead. "  abcdef" at width 4 gives "  ab" and "cdef".
      if (end == 0) end = next = room;
    }
    lines.push_back(text.substr(0, end));
    text.remove_prefix(next);
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  }
  return lines;
}

namespace {

// A one-line box whose text is longer than its inside grows by the rows the
// wrapped text needs, downwards while the screen has room, else upwards. A
// text that fits is written as it always was, centred on row 1.
void TextBox(FrameStyle style, std::uint8_t frameAttr, std::uint8_t textAttr, int left, int top, int right, int bottom,
             std::string_view text) {
  constexpr int kScreenRows = 25;
  const int inside = right - left - 1;
  std::vector<std::string_view> lines = WrapText(text, inside);
  const int insideRows = std::max(1, bottom - top - 1);
  if (static_cast<int>(lines.size()) > insideRows) {
    const int maxRows = kScreenRows - 2;
    // With the two frame lines, 23 lines fill the screen; further lines are dropped.
    if (static_cast<int>(lines.size()) > maxRows) lines.resize(static_cast<std::size_t>(maxRows));
    // A box on rows 23-25 with three lines first gets bottom 27, then moves up by two to rows
    // 21-25.
    bottom += static_cast<int>(lines.size()) - insideRows;
    if (bottom > kScreenRows) {
      top -= bottom - kScreenRows;
      bottom = kScreenRows;
    }
  }
  ScopedWindow box(style, frameAttr, textAttr, "", left, top, right, bottom);
  if (lines.size() <= 1) {
    WriteLine({1, kCentred}, textAttr, text);
  } else {
    // The block of lines centred, each line starting at the same column.
    std::size_t longest = 0;
    for (std::string_view line : lines) longest = std::max(longest, line.size());
    // No line is longer than the inside, so starting at half the spare room keeps even the longest
    // one within the frame: 70 characters in 78 columns start at column 4.
    const int column = std::max(1, (inside - static_cast<int>(longest)) / 2);
    for (std::size_t i = 0; i < lines.size(); ++i) WriteLine({static_cast<int>(i) + 1, column}, textAttr, lines[i]);
  }
  // The key is used up here, so the code that follows does not see it.
  WaitForAnyKey();
}

}  // namespace

void MessageBox(int left, int top, int right, int bottom, std::string_view text) {
  TextBox(FrameStyle::AlertFrame, Attr(FrameOnErrorBoxes), Attr(BackgroundForErrorMessages), left, top, right, bottom,
          text);
}

void NoticeBox(int left, int top, int right, int bottom, std::string_view text) {
  TextBox(FrameStyle::SingleFrame, Attr(WindowFrame), Attr(TextColor), left, top, right, bottom, text);
}

void StatusNote(std::string_view before, std::string_view utf8Name) {
  constexpr int kInside = 78;
  constexpr int kShownFor = 2000, kStep = 100;  // ms
  // Converted before it is measured, so that the cut below counts screen cells and not UTF-8
  // bytes.
  const std::string name = platform::Cp437FromUtf8(utf8Name, utf8Name.size());
  std::string text(before);
  // The name gets what `before` leaves of the 78 columns, but at least 10: a `before` of 20
  // characters leaves 58. Cutting from the left keeps the end of a path in view.
  text += CutFromLeft(name, kInside - std::min<std::size_t>(kInside - 10, before.size()));
  ScopedWindow box(FrameStyle::SingleFrame, Attr(SystemStatusBox), Attr(SystemStatusText), "", 1, 23, 80, 25);
  WriteLine({1, kCentred}, Attr(SystemStatusText), text);
  // A key ends the note at once and is left for whatever comes next.
  for (int waited = 0; waited < kShownFor && !platform::InstalledConsole().keyWaiting(); waited += kStep)
    platform::InstalledConsole().delay(kStep);
}

bool AskYesNo(int left, int top, int right, int bottom, std::string_view question) {
  ScopedWindow box(FrameStyle::SingleFrame, Attr(WindowFrame), Attr(TextColor), "", left, top, right, bottom);
  WriteLine({1, kCentred}, Attr(TextColor), question);
  char answer = 0;
  do {
    // Lower-case answers count as well. Other keys are passed over without a sound, and the box
    // stays until Y or N comes.
    answer = static_cast<char>(UpCase(CharacterOf(ReadKey())));
  } while (answer != 'Y' && answer != 'N');
  box.close();
  return answer == 'Y';
}

}  // namespace kelo
