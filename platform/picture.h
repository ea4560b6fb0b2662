// Turns the graphics screen into something a terminal can show, through
// libchafa. The terminal's abilities are told by its environment: kitty or
// iTerm2 images and sixels show the picture at full resolution; elsewhere
// (and always inside tmux) it becomes a grid of Unicode block symbols in
// colour. This file only renders: the terminal console writes the results.
#pragma once

#include <cstdint>
#include <memory>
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

// One character cell of a picture in symbols mode: draw `symbol` in the
// foreground colour on the background colour. The colours come both as
// 0xRRGGBB and as the nearest of the 16 PC colours.
struct SymbolCell {
  wchar_t symbol = L' ';
  char utf8[5] = {' ', 0, 0, 0, 0};
  std::uint32_t fg = 0;
  std::uint32_t bg = 0;
  std::uint8_t fgColour = 0;
  std::uint8_t bgColour = 0;
};

// One character of a picture's text written over the picture in symbols
// mode, where text of a few pixels is unreadable: at (row, column) from 0,
// the code page 437 character in the text's colour number.
struct LabelCell {
  int row = 0;
  int column = 0;
  std::uint8_t ch = ' ';
  std::uint8_t colour = 0;
};

// Where the labels go on `columns` x `rows` cells covering the picture:
// each at the cells nearest to its box, a horizontal text along the row
// through the box's middle, centred on it; a vertical one down the column
// through its middle, one character per row, reading upward. A label that
// would touch one placed before it (no blank cell between them) moves to
// the next line of cells on the side of its middle; when that is taken too
// it is left out, unless it ends a run of labels (the next one differs in
// direction or size, or lies on neither its row nor its column): then it
// takes the place of those it touches, so that numbers along an axis show
// the first and the last. Characters beyond the cells are left out.
std::vector<LabelCell> PlaceLabels(std::span<const PictureLabel> labels, int columns, int rows);

class PictureRenderer {
 public:
  explicit PictureRenderer(PictureMode mode);
  ~PictureRenderer();
  PictureRenderer(const PictureRenderer&) = delete;
  PictureRenderer& operator=(const PictureRenderer&) = delete;

  PictureMode mode() const { return mode_; }

  // Symbols mode: `unicode` false keeps to ASCII symbols (no UTF-8 locale);
  // `colours` false draws in foreground and background only (a monochrome
  // terminal). Both true by default.
  void setSymbolOptions(bool unicode, bool colours);
  // Pixel modes: the size of a character cell in pixels, so that the image
  // covers exactly the cells asked for (sixels depend on it). Without it the
  // image is made 8 x 20 pixels a cell, never smaller than the screen.
  void setCellPixels(CellPixels cell);

  // Renders the whole screen onto `columns` x `rows` character cells. False
  // when chafa could not render.
  bool render(const PictureSource& screen, int columns = 80, int rows = 25);

  // Symbols mode: the cells, row by row from the top left.
  int columns() const { return columns_; }
  int rows() const { return rows_; }
  const std::vector<SymbolCell>& cells() const { return cells_; }
  const SymbolCell& cell(int row, int column) const {  // from 0
    return cells_[static_cast<std::size_t>(row) * static_cast<std::size_t>(columns_) + static_cast<std::size_t>(column)];
  }

  // Pixel modes: the bytes that put the image at the top left corner of the
  // terminal, written after the text page has been refreshed; and the bytes
  // that take it away again (they clear the terminal's screen: the page
  // must then be drawn again in full, e.g. clearok(curscr) in ncurses).
  // The image leaves the terminal's cursor elsewhere than ncurses believes;
  // keep the cursor hidden while it shows. Sixels are as many pixels as
  // they are, so give sixels the real cell size (setCellPixels) or the image
  // may reach past the page. A kitty image is raw RGBA, about 1.7 MB for
  // 80 x 25 cells: render and write it only when the picture has changed.
  const std::string& imageBytes() const { return imageBytes_; }
  const std::string& removeBytes() const { return removeBytes_; }

 private:
  struct Chafa;
  PictureMode mode_;
  bool unicode_ = true;
  bool colours_ = true;
  CellPixels cell_{};
  std::unique_ptr<Chafa> chafa_;
  int columns_ = 0;
  int rows_ = 0;
  std::vector<SymbolCell> cells_;
  std::string imageBytes_;
  std::string removeBytes_;
};

}  // namespace kelo::platform
