// The graphics screen on the terminal. In symbols mode the picture is a grid
// of character cells drawn through curses like the text page, so curses
// keeps a true picture of the terminal, and the texts drawn on the picture
// are written over it as characters. In the pixel modes (kitty, iTerm2,
// sixels) the cells are first filled with the picture's background, then
// the image bytes go straight to the terminal after curses has refreshed,
// with the cursor hidden.
#include "platform/terminal_picture.h"

#ifndef NCURSES_WIDECHAR
#define NCURSES_WIDECHAR 1
#endif
#include <curses.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <span>
#include <string_view>
#include <utility>

#include "platform/console.h"
#include "platform/cp437.h"
#include "platform/replace_file.h"

namespace kelo::platform {

namespace {

// A fingerprint of what the picture shows (its pixels and the background
// colour), so that an unchanged picture is neither rendered nor sent
// again. Each step is a bijection of the running value, so a change in any
// single word always changes the result.
std::uint64_t PictureChecksum(const PictureSource& screen) {
  std::uint64_t h = 0xcbf29ce484222325ull ^ static_cast<std::uint64_t>(screen.background());
  const std::span<const std::uint8_t> pixels = screen.pixels();
  const std::size_t words = pixels.size() / sizeof(std::uint64_t);
  for (std::size_t i = 0; i < words; ++i) {
    std::uint64_t w = 0;
    std::memcpy(&w, pixels.data() + i * sizeof w, sizeof w);
    h = (h ^ w) * 0x100000001b3ull;
    h ^= h >> 29;
  }
  // The labels too: in symbols mode they are what shows of the texts.
  for (const PictureLabel& label : screen.labels()) {
    for (unsigned char c : label.text) h = (h ^ c) * 0x100000001b3ull;
    h = (h ^ static_cast<std::uint64_t>(label.left * 65536 + label.top)) * 0x100000001b3ull;
  }
  return h;
}

void WriteToTerminal(std::string_view bytes) {
  std::fflush(stdout);
  WriteAll(STDOUT_FILENO, bytes);  // a terminal gone away has nothing more to show
}

}  // namespace

TerminalPicture::TerminalPicture(PictureMode mode, SymbolSet symbols, DrawPictureCell drawCell)
    : renderer_(mode), drawCell_(std::move(drawCell)) {
  renderer_.setSymbolSet(symbols);
}

void TerminalPicture::paint(const PictureSource& screen, bool full) {
  const std::uint64_t checksum = PictureChecksum(screen);
  // An image is as many pixels as the cells it covers: a terminal whose
  // cells changed size (a new font) needs it anew.
  const CellPixels pixels = renderer_.mode() == PictureMode::Symbols ? CellPixels{} : TerminalCellPixels(STDOUT_FILENO);
  const bool changed =
      !rendered_ || checksum != checksum_ || pixels.width != cell_.width || pixels.height != cell_.height;
  if (changed) {
    cell_ = pixels;
    renderer_.setCellPixels(pixels);
    rendered_ = renderer_.render(screen, kScreenColumns, kScreenRows);
    if (!rendered_) return;
    checksum_ = checksum;
  }
  if (!changed && !full) return;

  const int background = screen.background();
  if (renderer_.mode() == PictureMode::Symbols) {
    for (int row = 0; row < renderer_.rows(); ++row)
      for (int column = 0; column < renderer_.columns(); ++column) {
        const SymbolCell& cell = renderer_.cell(row, column);
        drawCell_(row + 1, column + 1, cell.symbol, cell.fgColour, cell.bgColour);
      }
    // Text of a few pixels is lost in symbols: it is written as characters,
    // on blank cells where it can (the symbols leave its own pixels out).
    for (const LabelCell& label : PlaceLabels(screen.labels(), renderer_.columns(), renderer_.rows(), renderer_.cells())) {
      const int colour = label.colour == 0 ? background : label.colour;
      drawCell_(label.row + 1, label.column + 1, static_cast<wchar_t>(Cp437ToUnicode(label.ch)), colour, background);
    }
    refresh();
    return;
  }
  // Where the image does not reach, the cells show its background.
  for (int row = 1; row <= kScreenRows; ++row)
    for (int column = 1; column <= kScreenColumns; ++column) drawCell_(row, column, L' ', -1, background);
  refresh();
  // A new image covers the one shown: nothing to remove first.
  WriteToTerminal(renderer_.imageBytes());
  imageShown_ = true;
}

void TerminalPicture::erase() {
  if (!imageShown_) return;
  WriteToTerminal(renderer_.removeBytes());
  imageShown_ = false;
}

}  // namespace kelo::platform
