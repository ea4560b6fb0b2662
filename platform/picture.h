// Turns the graphics screen into something a terminal can show. The
// terminal's abilities are told by its environment (libchafa's terminal
// database): kitty and iTerm2 images and sixels show the picture at full
// resolution; elsewhere (and always inside tmux) it becomes a grid of
// character cells, one colour a cell, drawn from the picture's own pixels so
// that thin lines keep their colour and place. This file only renders: the
// terminal console writes the results.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace kelo::platform {

class PictureSource;  // platform/console.h
struct PictureLabel;  // platform/console.h

enum class PictureMode { Symbols, Sixels, Kitty, Iterm2 };

// What the terminal of this process can show (its environment decides).
PictureMode DetectPictureMode();
// The same for a given environment, entries "NAME=value".
PictureMode DetectPictureMode(const std::vector<std::string>& environment);

// The pixel size of the terminal's character cells, from the terminal
// behind `fd`; {0, 0} when it does not tell.
struct CellPixels {
  int width = 0;
  int height = 0;
};
CellPixels TerminalCellPixels(int fd);

// The characters a picture is drawn with in symbols mode: braille patterns
// (2 x 4 dots a cell), the quadrant block elements (2 x 2; for the Linux
// console, whose fonts have them) or ASCII look-alikes (2 x 2; without a
// UTF-8 locale).
enum class SymbolSet { Braille, Blocks, Ascii };

// One character cell of a picture in symbols mode: `symbol` in the PC
// colour `fgColour` on `bgColour` (0 to 15).
struct SymbolCell {
  wchar_t symbol = L' ';
  char utf8[5] = {' ', 0, 0, 0, 0};
  std::uint8_t fgColour = 0;
  std::uint8_t bgColour = 0;
};

// The picture on `columns` x `rows` cells. Each cell's background is the
// picture's background; its foreground is the colour of the ink that
// matters most in it (PictureSource::inks); its dots are that colour's
// pixels of ink, at the set's resolution. A cell without ink is a blank,
// and so is every pixel of a label: the labels are written as characters.
std::vector<SymbolCell> DrawSymbols(const PictureSource& screen, int columns, int rows, SymbolSet set);

// One character of a picture's text written over the picture in symbols
// mode, where text of a few pixels is unreadable: at (row, column) from 0,
// the code page 437 character in the text's colour number.
struct LabelCell {
  int row = 0;
  int column = 0;
  std::uint8_t ch = ' ';
  std::uint8_t colour = 0;
};

// Where the labels go on `columns` x `rows` cells covering the picture,
// over the drawing `beneath` (the cells of DrawSymbols; empty: all blank):
// each at the cells nearest to its box, a horizontal text along the row
// through the box's middle, centred on it; a vertical one down the column
// through its middle, one character per row, read from the top. A label
// goes on blank cells, on the nearest line of cells or else the next one on
// the side of its middle, and no label touches another (a blank cell
// between them). Where neither line offers that, a label within a run of
// labels (the next one has the same direction and size and lies on its row
// or its column, as numbers along an axis) is left out; one on its own, or
// the last of a run, goes on the line where it covers fewer cells of the
// drawing, or else takes the place of the labels it touches, so that the
// numbers along an axis show the first and the last. Characters beyond the
// cells are left out.
std::vector<LabelCell> PlaceLabels(std::span<const PictureLabel> labels, int columns, int rows,
                                   std::span<const SymbolCell> beneath = {});

class PictureRenderer {
 public:
  explicit PictureRenderer(PictureMode mode);

  PictureMode mode() const { return mode_; }

  // Symbols mode: the characters to draw with (braille unless told).
  void setSymbolSet(SymbolSet set) { symbolSet_ = set; }
  // Pixel modes: the size of a character cell in pixels, so that the image
  // fits the cells asked for. Without it a cell counts as 8 x 20 pixels.
  void setCellPixels(CellPixels cell) { cell_ = cell; }

  // Renders the whole screen onto `columns` x `rows` character cells. False
  // when there is nothing to render onto.
  bool render(const PictureSource& screen, int columns = 80, int rows = 25);

  // Symbols mode: the cells, row by row from the top left.
  int columns() const { return columns_; }
  int rows() const { return rows_; }
  const std::vector<SymbolCell>& cells() const { return cells_; }
  const SymbolCell& cell(int row, int column) const {  // from 0
    return cells_[static_cast<std::size_t>(row) * static_cast<std::size_t>(columns_) + static_cast<std::size_t>(column)];
  }

  // Pixel modes: the bytes that put the image at the top left corner of the
  // terminal, written after the text page has been refreshed. The image is
  // the picture in its 16 colours, at one pixel a pixel where the cells
  // hold it (else scaled down, keeping every line), filled out with the
  // background to the cells' width, and it never makes the terminal
  // scroll: a kitty image leaves the cursor where it was; a sixel or iTerm2
  // image, after which the terminal puts the cursor below it, ends above
  // the last row. A new image replaces the one shown without removing it
  // first (kitty by its number; the others cover it whole).
  // The bytes that take it away clear the terminal's screen: the page must
  // then be drawn again in full (clearok(curscr) in ncurses).
  const std::string& imageBytes() const { return imageBytes_; }
  const std::string& removeBytes() const { return removeBytes_; }
  // The image itself: its size in pixels and its colours as shown, row by
  // row (0 to 15, the screen's colour 0 already the background colour).
  int imageWidth() const { return imageWidth_; }
  int imageHeight() const { return imageHeight_; }
  const std::vector<std::uint8_t>& image() const { return shown_; }

 private:
  PictureMode mode_;
  SymbolSet symbolSet_ = SymbolSet::Braille;
  CellPixels cell_{};
  int columns_ = 0;
  int rows_ = 0;
  int imageWidth_ = 0;
  int imageHeight_ = 0;
  std::vector<SymbolCell> cells_;
  std::vector<std::uint8_t> shown_;  // the image's colour numbers, row by row
  std::string imageBytes_;
  std::string removeBytes_;
};

}  // namespace kelo::platform
