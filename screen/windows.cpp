#include "screen/windows.h"

#include <algorithm>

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

const std::uint8_t* FrameChars(FrameStyle style) { return kFrameChars[static_cast<int>(style)]; }

void DrawFrame(FrameStyle style, int left, int top, int width, int height, std::uint8_t attr) {
  const std::uint8_t* f = FrameChars(style);
  WriteChar(f[0], top, left, attr);
  WriteRun(f[4], width - 2, top, left + 1, attr);
  WriteChar(f[1], top, left + width - 1, attr);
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
  for (int row = top + 1; row <= top + height - 2; ++row) WriteRun(' ', width - 2, row, left + 1, attr);
}

std::vector<ScreenCell> SaveAndDrawBox(FrameStyle style, int left, int top, int width, int height,
                                       std::uint8_t frameAttr, std::uint8_t insideAttr) {
  std::vector<ScreenCell> cells(static_cast<std::size_t>(std::max(0, width * height)));
  for (int r = 0; r < height; ++r) CopyFromScreen(top + r, left, width, cells.data() + r * width);
  DrawFrame(style, left, top, width, height, frameAttr);
  ClearBoxInside(left, top, width, height, insideAttr);
  return cells;
}

void RestoreBox(std::vector<ScreenCell>& cells, int left, int top, int width, int height) {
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
  saved.left = static_cast<std::uint8_t>(left);
  saved.top = static_cast<std::uint8_t>(top);
  saved.width = static_cast<std::uint8_t>(width);
  saved.height = static_cast<std::uint8_t>(height);
  TextWindow previous = CurrentWindow();
  saved.previousLeft = static_cast<std::uint8_t>(previous.left);
  saved.previousTop = static_cast<std::uint8_t>(previous.top);
  saved.previousRight = static_cast<std::uint8_t>(previous.right);
  saved.previousBottom = static_cast<std::uint8_t>(previous.bottom);
  saved.cells = SaveAndDrawBox(style, left, top, width, height, frameAttr, insideAttr);
  if (height >= 3) {
    SetWindow(left + 1, top + 1, right - 1, bottom - 1);
  } else {
    SetWindow(previous);
  }
  if (!title.empty()) {
    WriteAt({top, left + (width - static_cast<int>(title.size())) / 2}, Attr(WindowFrame), title);
  }
  SetCursorVisible(false);
}

void CloseWindow(SavedWindow& saved) {
  platform::Page& p = platform::console().page();
  int row = p.cursorRow, column = p.cursorColumn;
  RestoreBox(saved.cells, saved.left, saved.top, saved.width, saved.height);
  SetWindow(saved.previousLeft, saved.previousTop, saved.previousRight, saved.previousBottom);
  // Closing does not move the cursor.
  p.cursorRow = row;
  p.cursorColumn = column;
}

ScopedWindow::ScopedWindow(FrameStyle style, std::uint8_t frameAttr, std::uint8_t insideAttr, std::string_view title,
                           int left, int top, int right, int bottom)
    : ScopedWindow(own_, style, frameAttr, insideAttr, title, left, top, right, bottom) {}

ScopedWindow::ScopedWindow(SavedWindow& saved, FrameStyle style, std::uint8_t frameAttr, std::uint8_t insideAttr,
                           std::string_view title, int left, int top, int right, int bottom)
    : saved_(saved) {
  OpenWindow(style, frameAttr, insideAttr, title, left, top, right, bottom, saved_);
}

void MessageBox(int left, int top, int right, int bottom, std::string_view text) {
  ScopedWindow box(FrameStyle::AlertFrame, Attr(FrameOnErrorBoxes), Attr(BackgroundForErrorMessages), "", left, top,
                   right, bottom);
  WriteLine({1, kCentred}, Attr(BackgroundForErrorMessages), text);
  WaitForAnyKey();
}

void NoticeBox(int left, int top, int right, int bottom, std::string_view text) {
  ScopedWindow box(FrameStyle::SingleFrame, Attr(WindowFrame), Attr(TextColor), "", left, top, right, bottom);
  WriteLine({1, kCentred}, Attr(TextColor), text);
  WaitForAnyKey();
}

bool AskYesNo(int left, int top, int right, int bottom, std::string_view question) {
  ScopedWindow box(FrameStyle::SingleFrame, Attr(WindowFrame), Attr(TextColor), "", left, top, right, bottom);
  WriteLine({1, kCentred}, Attr(TextColor), question);
  char answer = 0;
  do {
    answer = static_cast<char>(UpCase(CharacterOf(ReadKey())));
  } while (answer != 'Y' && answer != 'N');
  box.close();
  return answer == 'Y';
}

}  // namespace kelo
