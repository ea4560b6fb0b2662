// Shows the graphics screen on the terminal. The terminal console owns one
// and calls it when it presents a picture; this side knows nothing of the
// console beyond the cell-drawing function it is given.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/picture.h"

namespace kelo::platform {

class PictureSource;  // platform/console.h

// Draws one character cell of a picture through curses, at (row, column)
// counted from 1, in PC colours 0-15; a foreground of -1 is a blank whose
// background is all that shows (around an image).
using DrawPictureCell = std::function<void(int row, int column, wchar_t symbol, int foreground, int background)>;

class TerminalPicture {
 public:
  // `symbols`: the characters of symbols mode; `drawCell` draws a cell of
  // the picture into curses' screen (the picture refreshes it).
  TerminalPicture(PictureMode mode, SymbolSet symbols, DrawPictureCell drawCell);

  // Shows the picture: a changed picture is rendered and sent anew, an
  // unchanged one only when `full` asks for a complete repaint (the
  // terminal was cleared).
  void paint(const PictureSource& screen, bool full);
  // Takes an image away. In pixel modes this clears the terminal: the
  // caller repaints the page in full.
  void erase();

 private:
  PictureRenderer renderer_;
  DrawPictureCell drawCell_;
  bool rendered_ = false;
  std::uint64_t checksum_ = 0;
  CellPixels cell_{};  // the terminal's cell size the image was made for
  bool imageShown_ = false;
};

}  // namespace kelo::platform
