// The graphics screen on the terminal. In symbols mode the picture is a grid
// of block symbols drawn through ncurses like the text page, so curses keeps
// a true picture of the terminal, and the texts drawn on the picture are
// written over the symbols as characters. In the pixel modes (kitty, iTerm2, sixels)
// the image bytes go straight to the terminal after curses has refreshed,
// with the cursor hidden; taking the image away clears the terminal, and the
// console then has curses repaint the page in full.
#include "platform/terminal_picture.h"

#ifndef NCURSES_WIDECHAR
#define NCURSES_WIDECHAR 1
#endif
#include <curses.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string_view>

#include "platform/cp437.h"
#include "platform/picture.h"
#include "platform/replace_file.h"
#include "platform/terminal_console.h"

namespace kelo::platform {

namespace {

// A fingerprint of what the picture shows (its pixels and the background
// colour), so that an unchanged picture is not rendered again: a kitty image
// is 1.7 MB. Each step is a bijection of the running value, so a change in
// any single word always changes the result.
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
  return h;
}

void WriteToTerminal(std::string_view bytes) {
  std::fflush(stdout);
  WriteAll(STDOUT_FILENO, bytes);  // a terminal gone away has nothing more to show
}

class TerminalPicture {
 public:
  TerminalPicture(TerminalConsole& console, PictureMode mode) : console_(console), renderer_(mode) {}

  bool paint(const PictureSource& screen, bool full) {
    const std::uint64_t checksum = PictureChecksum(screen);
    const bool changed = !rendered_ || checksum != checksum_;
    if (changed) {
      if (renderer_.mode() == PictureMode::Symbols)
        renderer_.setSymbolOptions(console_.unicode(), console_.colours());
      else
        renderer_.setCellPixels(TerminalCellPixels(STDOUT_FILENO));
      rendered_ = renderer_.render(screen, kScreenColumns, kScreenRows);
      if (!rendered_) return false;
      checksum_ = checksum;
    }
    if (!changed && !full) return true;

    if (renderer_.mode() == PictureMode::Symbols) {
      for (int row = 0; row < renderer_.rows(); ++row)
        for (int column = 0; column < renderer_.columns(); ++column) {
          const SymbolCell& cell = renderer_.cell(row, column);
          console_.drawPictureCell(row + 1, column + 1, cell.symbol, cell.fgColour, cell.bgColour);
        }
      // Text of a few pixels is lost in block symbols: write it over them
      // as characters on the picture's background.
      for (const LabelCell& label : PlaceLabels(screen.labels(), renderer_.columns(), renderer_.rows())) {
        const int colour = label.colour == 0 ? screen.background() : label.colour;
        console_.drawPictureCell(label.row + 1, label.column + 1, static_cast<wchar_t>(Cp437ToUnicode(label.ch)),
                                 colour, screen.background());
      }
      refresh();
      return true;
    }
    refresh();
    // One image at a time: a changed picture replaces the one shown.
    if (imageShown_) WriteToTerminal(renderer_.removeBytes());
    WriteToTerminal(renderer_.imageBytes());
    imageShown_ = true;
    return true;
  }

  void erase() {
    if (!imageShown_) return;
    WriteToTerminal(renderer_.removeBytes());
    imageShown_ = false;
  }

 private:
  TerminalConsole& console_;
  PictureRenderer renderer_;
  bool rendered_ = false;
  std::uint64_t checksum_ = 0;
  bool imageShown_ = false;
};

}  // namespace

void InstallTerminalPictures(TerminalConsole& console, const PictureChoice& choice) {
  auto picture = std::make_shared<TerminalPicture>(console, choice.mode);
  console.setPicturePainter([picture](const PictureSource& screen, bool full) { return picture->paint(screen, full); },
                            [picture] { picture->erase(); }, choice.canShow);
}

}  // namespace kelo::platform
