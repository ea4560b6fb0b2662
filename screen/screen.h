// Writing to the text screen: the colour scheme, direct writes with an
// attribute, positioned and centred writes relative to the current window,
// formatted numbers, the cursor, one-byte key reading, cell-run copies and
// the cursor-based output inside the current window.
//
// Texts are code page 437 bytes held in std::string.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/console.h"
#include "platform/keys.h"

namespace kelo {

using ScreenCell = platform::Cell;

// Entries of the colour scheme, named by the labels the colour utilities show.
enum ColorEntry : int {
  TextColor = 0,
  WindowFrame = 1,
  MenuBarColor = 2,
  MenuColor = 3,
  MenuHighlightCharacter = 4,
  DirectoryListingHeader = 5,
  DirectoryListingBackGround = 6,
  DirectoryListingHighLightBar = 7,
  SystemStatusBox = 8,
  SystemStatusText = 9,
  FrameOnErrorBoxes = 10,
  BackgroundForErrorMessages = 11,
  GraphBackground = 12,
  GraphTextColor = 13,
  BorderColor = 14,
  GridColor = 15,
  DrawColor = 16,
  PlotColor = 17,
};

using platform::ColorScheme;
using platform::ColorSetKind;
using platform::kColorSchemeEntries;

extern const ColorScheme ColorSet;  // defaults for a colour display
extern const ColorScheme MonoSet;   // defaults for a monochrome display

// The colour scheme in use and the set it came from, kept with the installed
// console's page (platform::Console::textScreen).
inline ColorScheme& SchemeInUse() { return platform::InstalledConsole().textScreen().scheme; }
inline ColorSetKind& ColorSetInUse() { return platform::InstalledConsole().textScreen().colorSet; }

// The attribute of an entry of the scheme in use, read at the moment of drawing.
inline std::uint8_t Attr(ColorEntry e) { return SchemeInUse()[e]; }

// Inactive menu items and pick-list lines: dark grey on black.
inline constexpr std::uint8_t kInactiveAttr = 8;

// Display set-up at start-up: opens the console's display, fixes the colour
// set in use and the first scheme in use.
void SetUpDisplay();

// The short error tone for a key that is not accepted.
void Beep();
// The console bell (field entry uses it).
void Bell();

// A place of a character cell, row and column counted from 1: on the screen
// for WriteAt, inside the current window for WriteLine, WriteNumberAt and
// the fields.
struct Position {
  int row = 1;
  int column = 1;
};
// WriteLine's column for a text centred in the window (never left of its
// first column, cut at its last).
inline constexpr int kCentred = -1;
// WriteLine's row for the window's row 12, the middle of the whole screen.
inline constexpr int kMiddleRow = -1;

// `text` (at most 255 characters) from screen cell `at` on, continuing on
// the next row; cells off the screen are not written. The current window and
// the cursor stay as they are.
void WriteAt(Position at, std::uint8_t attr, std::string_view text);
// `text` (at most 80 characters) at `at` inside the current window.
void WriteLine(Position at, std::uint8_t attr, std::string_view text);
// A number at `at` inside the current window: kind 'I' rounded to an
// integer, else with `decimals` decimals, right-aligned `width` wide.
void WriteNumberAt(Position at, std::uint8_t attr, char kind, double value, int width, int decimals);
void SetCursorVisible(bool visible);
// The next key from the console.
Key ReadKey();
void CopyFromScreen(int row, int column, int count, ScreenCell* destination);
void CopyToScreen(const ScreenCell* source, int row, int column, int count);

// The current window and the cursor-based output inside it (platform/console.h).
using platform::ScreenState;
using platform::TextWindow;

// Read-only; the operations below change it. SetUpDisplay puts it back to
// the values above.
const ScreenState& CurrentScreenState();

TextWindow CurrentWindow();
void SetWindow(int left, int top, int right, int bottom);  // screen coordinates; cursor to its first cell
void SetWindow(const TextWindow& w);

std::uint8_t TextAttr();
void SetTextAttr(std::uint8_t attr);
void SetTextBackground(int color);  // 0-7; keeps the foreground
void SetTextColor(int color);       // 0-15; keeps the background

void ClearWindow();                       // blanks the window in the text attribute; cursor home
void GotoXY(int column, int row);         // window-relative
int WhereX();                             // window-relative cursor column
int WhereY();                             // window-relative cursor row
void WriteText(std::string_view text);    // at the cursor, wrapping at the window edge, scrolling at its bottom
void WriteLineEnd();                      // to the start of the next line, scrolling at the bottom

// `text` when it has at most `width` characters; else its end cut from the
// left with "..." in front, `width` characters in all: a long path shows its
// end, where the file name is.
std::string CutFromLeft(std::string_view text, std::size_t width);

// Upper-cases an ASCII letter byte.
inline int UpCase(int c) { return (c >= 'a' && c <= 'z') ? c - 'a' + 'A' : c; }

}  // namespace kelo
