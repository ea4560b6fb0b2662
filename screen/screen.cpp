/*
 * Draws into the installed console's page of character cells, by two routes. The direct writes
 * (WriteAt and the calls that end in it) take a position and an attribute and leave the cursor
 * alone. The cursor route (WriteText, WriteLineEnd) uses the current text attribute, moves the
 * page's cursor and wraps and scrolls inside the current window. Window, attribute and pending
 * wrap live in the console's screen state and the cursor in its page, so calls that change one
 * often have to adjust the other. SetUpDisplay gives all of them their starting values and comes
 * before any drawing that relies on them.
 */
#include "screen/screen.h"

#include <algorithm>
#include <cmath>

#include "text/format.h"

namespace kelo {

using platform::kScreenCells;
using platform::kScreenColumns;
using platform::kScreenRows;

const ColorScheme ColorSet = platform::kColorDisplayScheme;
// Values stand in the order of ColorEntry, so a new entry must go in at the same index in both.
// The 141 of FrameOnErrorBoxes is 0x8D, with the blink bit (0x80) set.
const ColorScheme MonoSet{{7, 112, 112, 7, 10, 15, 10, 112, 7, 10, 141, 15, 0, 7, 7, 7, 7, 7}};

namespace {

platform::Page& ConsolePage() { return platform::InstalledConsole().page(); }
ScreenState& State() { return platform::InstalledConsole().textScreen().state; }

// Rows are copied from the top down, so each one is read before it is overwritten. Cells outside
// the window stay as they are. In a window of one row the loop does nothing and the row is just
// blanked.
void ScrollWindowUp() {
  ScreenState& state = State();
  platform::Page& p = ConsolePage();
  const TextWindow& w = state.window;
  for (int row = w.top; row < w.bottom; ++row) {
    for (int column = w.left; column <= w.right; ++column) p.at(row, column) = p.at(row + 1, column);
  }
  for (int column = w.left; column <= w.right; ++column) p.at(w.bottom, column) = {' ', state.textAttr};
}

// Serves both the explicit line end and the postponed wrap. Clearing wrapPending here makes a full
// line followed by WriteLineEnd advance one row, not two.
void NewLine() {
  ScreenState& state = State();
  platform::Page& p = ConsolePage();
  state.wrapPending = false;
  p.cursorColumn = state.window.left;
  // Also catches a cursor left below the window and pulls it back to the last row.
  if (p.cursorRow >= state.window.bottom) {
    p.cursorRow = state.window.bottom;
    ScrollWindowUp();
  } else {
    ++p.cursorRow;
  }
}

}  // namespace

void SetUpDisplay() {
  platform::DisplayKind kind = platform::InstalledConsole().openDisplay();
  ColorSetInUse() = kind == platform::DisplayKind::Color ? ColorSetKind::Color : ColorSetKind::Mono;
  // A copy, so changes to the scheme in use leave the defaults alone.
  SchemeInUse() = ColorSetInUse() == ColorSetKind::Color ? ColorSet : MonoSet;
  // Setting the text mode clears the screen.
  ConsolePage().cells.fill({' ', 7});
  State() = ScreenState{};
  ConsolePage().cursorRow = 1;
  ConsolePage().cursorColumn = 1;
}

const ScreenState& CurrentScreenState() { return State(); }

void Beep() { platform::InstalledConsole().errorTone(); }
void Bell() { platform::InstalledConsole().bell(); }

void WriteAt(Position at, std::uint8_t attr, std::string_view text) {
  if (text.size() > 255) text = text.substr(0, 255);
  platform::Page& p = ConsolePage();
  // Cells are numbered from 0 along the rows, which is why text past the last column goes on in
  // the next row. A column below 1 on a lower row likewise lands at the end of the row above.
  int index = (at.row - 1) * kScreenColumns + (at.column - 1);
  for (char ch : text) {
    if (index >= kScreenCells) break;
    // Cells before the screen are skipped but still counted, so the rest of the text keeps its
    // place.
    if (index >= 0) p.cells[static_cast<std::size_t>(index)] = {static_cast<std::uint8_t>(ch), attr};
    ++index;
  }
}

void WriteLine(Position at, std::uint8_t attr, std::string_view text) {
  ScreenState& state = State();
  if (text.size() > 80) text = text.substr(0, 80);
  int row = at.row, column = at.column;
  if (row < 0) row = 12;  // kMiddleRow
  if (column < 0) {       // kCentred
    // Centred inside the window: never left of its first column, cut at its last.
    const int width = state.window.width();
    if (static_cast<int>(text.size()) > width) text = text.substr(0, static_cast<std::size_t>(width));
    // "Delete? (Y/N)" has 13 characters; in a window 38 wide it starts at (38 - 13) / 2 = column
    // 12. A text as wide as the window gives 0, which is raised to 1.
    column = std::max(1, (width - static_cast<int>(text.size())) / 2);
  }
  // Both the window's origin and the position count from 1, hence the - 1. Text at an explicit
  // column is not cut at the window's right edge and can run over the frame.
  WriteAt({state.window.top - 1 + row, state.window.left - 1 + column}, attr, text);
}

void WriteNumberAt(Position at, std::uint8_t attr, char kind, double value, int width, int decimals) {
  ScreenState& state = State();
  char buffer[400];
  std::size_t n = 0;
  if (kind == 'I') {
    double rounded = std::round(value);  // halves away from zero
    n = text::FormatIntegerTo(buffer, sizeof buffer, static_cast<long long>(rounded), width);
  } else {
    n = text::FormatFixedTo(buffer, sizeof buffer, value, width, decimals);
  }
  WriteAt({state.window.top - 1 + at.row, state.window.left - 1 + at.column}, attr, std::string_view(buffer, n));
}

// "abcdefghijkl" at width 8 becomes "...hijkl". Below width 3 the dots have no room and the bare
// end is returned.
std::string CutFromLeft(std::string_view text, std::size_t width) {
  if (text.size() <= width) return std::string(text);
  if (width < 3) return std::string(text.substr(text.size() - width));
  std::string cut = "...";
  cut += text.substr(text.size() - (width - 3));
  return cut;
}

void SetCursorVisible(bool visible) { ConsolePage().cursorVisible = visible; }

Key ReadKey() { return platform::InstalledConsole().readKey(); }

void CopyFromScreen(int row, int column, int count, ScreenCell* destination) {
  const platform::Page& p = ConsolePage();
  int index = (row - 1) * kScreenColumns + (column - 1);
  for (int i = 0; i < count; ++i, ++index) {
    // Cells off the screen are filled with a default cell, so the destination gets `count` cells
    // either way; CopyToScreen skips the same positions on the way back.
    destination[i] = (index >= 0 && index < kScreenCells) ? p.cells[static_cast<std::size_t>(index)] : ScreenCell{};
  }
}

void CopyToScreen(const ScreenCell* source, int row, int column, int count) {
  platform::Page& p = ConsolePage();
  int index = (row - 1) * kScreenColumns + (column - 1);
  for (int i = 0; i < count; ++i, ++index) {
    if (index >= 0 && index < kScreenCells) p.cells[static_cast<std::size_t>(index)] = source[i];
  }
}

TextWindow CurrentWindow() { return State().window; }

void SetWindow(int left, int top, int right, int bottom) {
  ScreenState& state = State();
  // A window that does not fit is ignored as a whole: the old window and the cursor both stay.
  if (left < 1 || top < 1 || right > kScreenColumns || bottom > kScreenRows || left > right || top > bottom) return;
  state.window = TextWindow{left, top, right, bottom};
  state.wrapPending = false;
  ConsolePage().cursorRow = top;
  ConsolePage().cursorColumn = left;
}

void SetWindow(const TextWindow& w) { SetWindow(w.left, w.top, w.right, w.bottom); }

std::uint8_t TextAttr() { return State().textAttr; }
void SetTextAttr(std::uint8_t attr) { State().textAttr = attr; }
void SetTextBackground(int color) {
  ScreenState& state = State();
  // Keeps the foreground and the blink bit: attribute 7 with colour 1 becomes 0x17.
  state.textAttr = static_cast<std::uint8_t>((state.textAttr & 0x8F) | ((color & 0x07) << 4));
}
void SetTextColor(int color) {
  ScreenState& state = State();
  // The blink bit is taken from `color` here, so a colour of 0-15 turns blinking off.
  state.textAttr = static_cast<std::uint8_t>((state.textAttr & 0x70) | (color & 0x8F));
}

void ClearWindow() {
  ScreenState& state = State();
  platform::Page& p = ConsolePage();
  for (int row = state.window.top; row <= state.window.bottom; ++row) {
    for (int column = state.window.left; column <= state.window.right; ++column)
      p.at(row, column) = {' ', state.textAttr};
  }
  p.cursorRow = state.window.top;
  p.cursorColumn = state.window.left;
  state.wrapPending = false;
}

void GotoXY(int column, int row) {
  ScreenState& state = State();
  if (column < 1 || row < 1 || column > state.window.width() || row > state.window.height()) return;
  ConsolePage().cursorRow = state.window.top + row - 1;
  ConsolePage().cursorColumn = state.window.left + column - 1;
  state.wrapPending = false;
}

// The result can lie outside the window's own range when the cursor was kept across a change of
// window, as CloseWindow does.
int WhereX() { return ConsolePage().cursorColumn - State().window.left + 1; }
int WhereY() { return ConsolePage().cursorRow - State().window.top + 1; }

void WriteText(std::string_view text) {
  ScreenState& state = State();
  platform::Page& p = ConsolePage();
  for (char ch : text) {
    if (state.wrapPending) NewLine();
    p.at(p.cursorRow, p.cursorColumn) = {static_cast<std::uint8_t>(ch), state.textAttr};
    if (p.cursorColumn >= state.window.right) {
      // The cursor waits on the last column and the wrap happens only when another character
      // comes. Filling the bottom right cell therefore does not scroll the window.
      state.wrapPending = true;
    } else {
      ++p.cursorColumn;
    }
  }
}

void WriteLineEnd() { NewLine(); }

}  // namespace kelo
