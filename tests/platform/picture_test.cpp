#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "graphics/graphics.h"
#include "platform/picture.h"

namespace kelo::test {
namespace {

using platform::PictureMode;
using platform::SymbolSet;

TEST(PictureMode, IsDetectedFromTheEnvironment) {
  struct Case {
    std::vector<std::string> environment;
    PictureMode expected;
  };
  const Case cases[] = {
      {{"TERM=xterm-kitty"}, PictureMode::Kitty},
      {{"TERM=xterm-256color", "TERM_PROGRAM=iTerm.app"}, PictureMode::Iterm2},
      {{"TERM=mlterm"}, PictureMode::Sixels},
      {{"TERM=xterm-256color"}, PictureMode::Symbols},
      {{"TERM=linux"}, PictureMode::Symbols},
      {{}, PictureMode::Symbols},
      // Inside tmux, whatever the terminal around it can do.
      {{"TERM=xterm-kitty", "TMUX=/tmp/tmux-0/default,1,0"}, PictureMode::Symbols},
      {{"TERM=mlterm", "TMUX=/tmp/tmux-0/default,1,0"}, PictureMode::Symbols},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.environment.empty() ? "empty" : c.environment.front());
    EXPECT_EQ(platform::DetectPictureMode(c.environment), c.expected);
  }
}

// The 640 x 480 screen on 80 x 25 cells: a cell is 8 pixels wide and 19.2
// high; a braille dot 4 x 4.8 pixels.
using Cells = std::vector<platform::SymbolCell>;
const platform::SymbolCell& At(const Cells& cells, int row, int column) {
  return cells[static_cast<std::size_t>(row * 80 + column)];
}

// The cells a line crosses: those holding one of its pixels.
struct Line {
  const char* what;
  int x1, y1, x2, y2;
  char32_t braille;  // the symbol of every cell it crosses; 0: any but a blank
};

TEST(PictureSymbols, AOnePixelLineOfEachColourKeepsItsColourInEveryCellItCrosses) {
  const Line lines[] = {
      {"across, on a cell's top dot row", 0, 100, 639, 100, U'\u2809'},  // dots 1 and 4
      {"down, in a cell's left dot column", 321, 0, 321, 479, U'\u2847'},  // dots 1, 2, 3, 7
      {"down, in a cell's right dot column", 326, 0, 326, 479, U'\u28B8'},  // dots 4, 5, 6, 8
      {"the diagonal", 0, 0, 639, 479, 0},
      {"a shallow slope", 60, 400, 620, 350, 0},
  };
  auto screen = std::make_unique<graphics::GraphicsScreen>();
  for (const Line& line : lines)
    for (int colour = 1; colour < 15; ++colour) {
      SCOPED_TRACE(testing::Message() << line.what << ", colour " << colour);
      screen->clear();
      screen->setBackground(15);
      screen->setColour(colour);
      screen->line(line.x1, line.y1, line.x2, line.y2);
      const Cells cells = platform::DrawSymbols(*screen, 80, 25, SymbolSet::Braille);
      ASSERT_EQ(cells.size(), 2000u);
      std::vector<bool> crossed(2000);
      for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x)
          if (screen->pixel(x, y) != 0) crossed[static_cast<std::size_t>(y * 25 / 480 * 80 + x / 8)] = true;
      int shown = 0;
      for (int row = 0; row < 25; ++row)
        for (int column = 0; column < 80; ++column) {
          const platform::SymbolCell& cell = At(cells, row, column);
          EXPECT_EQ(cell.bgColour, 15);
          if (!crossed[static_cast<std::size_t>(row * 80 + column)]) {
            EXPECT_EQ(cell.symbol, L' ') << row << "," << column;
            continue;
          }
          ++shown;
          EXPECT_EQ(cell.fgColour, colour) << row << "," << column;
          EXPECT_NE(cell.symbol, L' ') << row << "," << column;
          if (line.braille != 0) {
            EXPECT_EQ(static_cast<char32_t>(cell.symbol), line.braille) << row << "," << column;
          }
        }
      EXPECT_GE(shown, 25);
    }
}

TEST(PictureSymbols, TheInkThatMattersMostWinsTheCell) {
  // Drawn as the graph draws them: the frame, then the dotted grid, the
  // text, and the curve last.
  auto screen = std::make_unique<graphics::GraphicsScreen>();
  screen->setBackground(15);
  screen->setColour(1);
  screen->line(0, 205, 639, 205);  // frame: row 10, the lower half of its dots
  screen->setColour(4);
  screen->setLineStyle(graphics::LineStyle::Dotted);
  screen->line(0, 196, 639, 196);  // grid: row 10, top dot row
  screen->setLineStyle(graphics::LineStyle::Solid);
  screen->setColour(15);
  screen->line(0, 390, 639, 390);  // in the background colour: no ink
  screen->setColour(8);
  screen->text(400, 385, "Label");
  screen->setColour(9);
  screen->line(323, 0, 323, 479);  // curve: column 40
  screen->setColour(12);
  screen->line(0, 400, 639, 400);  // a line of another colour after the text
  const Cells cells = platform::DrawSymbols(*screen, 80, 25, SymbolSet::Braille);

  struct Case {
    const char* what;
    int row, column;
    int colour;
    char32_t symbol;
  } cases[] = {
      {"curve over frame and grid", 10, 40, 9, U'\u2847'},  // the curve's left dot column only
      {"frame over the grid drawn after it", 10, 20, 1, U'\u2824'},  // dots 3 and 6 of the frame
      {"curve alone", 3, 40, 9, U'\u2847'},
      {"nothing", 15, 10, 15, U' '},
      {"a line in the background colour is none", 20, 10, 12, U'\u28C0'},  // only the red line's dots 7 and 8
      {"text is blank beneath, a line through it is not", 20, 52, 12, U'\u28C0'},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const platform::SymbolCell& cell = At(cells, c.row, c.column);
    if (c.symbol != U' ') {
      EXPECT_EQ(static_cast<int>(cell.fgColour), c.colour);
    }
    EXPECT_EQ(static_cast<char32_t>(cell.symbol), c.symbol);
    EXPECT_EQ(cell.bgColour, 15);
  }
  // Where the frame does not reach, the grid shows in its own colour.
  screen->clear();
  screen->setColour(4);
  screen->setLineStyle(graphics::LineStyle::Dotted);
  screen->line(0, 196, 639, 196);
  const Cells grid = platform::DrawSymbols(*screen, 80, 25, SymbolSet::Braille);
  int red = 0;
  for (int column = 0; column < 80; ++column) red += At(grid, 10, column).fgColour == 4 ? 1 : 0;
  EXPECT_EQ(red, 80);
}

TEST(PictureSymbols, TextIsLeftBlankForTheLabels) {
  auto screen = std::make_unique<graphics::GraphicsScreen>();
  screen->setBackground(15);
  screen->setColour(8);
  screen->text(100, 2, "A title over the picture");
  screen->setTextStyle(graphics::kBitmapFontNumber, graphics::TextDirection::Vertical, 1);
  screen->text(5, 150, "DrawDown (ft) x 10");
  screen->setTextStyle(graphics::kBitmapFontNumber, graphics::TextDirection::Horizontal, 4);
  screen->text(20, 300, "Big");
  for (SymbolSet set : {SymbolSet::Braille, SymbolSet::Blocks, SymbolSet::Ascii})
    for (const platform::SymbolCell& cell : platform::DrawSymbols(*screen, 80, 25, set)) {
      EXPECT_EQ(cell.symbol, L' ');
      EXPECT_EQ(cell.bgColour, 15);
    }
  EXPECT_EQ(screen->labels().size(), 3u);
}

TEST(PictureSymbols, BlocksAndAsciiWhereThereIsNoBraille) {
  auto screen = std::make_unique<graphics::GraphicsScreen>();
  screen->setColour(14);
  screen->line(0, 100, 639, 100);  // row 5: top half
  screen->line(321, 0, 321, 479);  // column 40: left half
  screen->line(0, 476, 639, 476);  // row 24: bottom half
  struct Case {
    SymbolSet set;
    int row, column;
    const char* utf8;
  } cases[] = {
      {SymbolSet::Braille, 5, 10, "\xE2\xA0\x89"},  // U+2809
      {SymbolSet::Blocks, 5, 10, "\xE2\x96\x80"},   // upper half
      {SymbolSet::Blocks, 12, 40, "\xE2\x96\x8C"},  // left half
      {SymbolSet::Blocks, 24, 10, "\xE2\x96\x84"},  // lower half
      {SymbolSet::Blocks, 5, 40, "\xE2\x96\x9B"},   // the top and the left
      {SymbolSet::Ascii, 5, 10, "-"},
      {SymbolSet::Ascii, 12, 40, "|"},
      {SymbolSet::Ascii, 24, 10, "_"},
      {SymbolSet::Ascii, 12, 41, " "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << static_cast<int>(c.set) << " " << c.row << "," << c.column);
    const Cells cells = platform::DrawSymbols(*screen, 80, 25, c.set);
    const platform::SymbolCell& cell = At(cells, c.row, c.column);
    EXPECT_STREQ(cell.utf8, c.utf8);
    if (c.utf8[0] != ' ') {
      EXPECT_EQ(cell.fgColour, 14);
    }
  }
}

// A picture like the graph: a border, a frame, a dotted grid, text and a
// curve, each in its own colour, on white.
std::unique_ptr<graphics::GraphicsScreen> GraphLike() {
  auto g = std::make_unique<graphics::GraphicsScreen>();
  g->setBackground(15);
  g->setColour(1);
  g->rectangle(0, 0, 639, 479);
  g->rectangle(60, 30, 619, 429);
  g->setColour(4);
  g->setLineStyle(graphics::LineStyle::Dotted);
  for (int i = 1; i < 15; ++i) g->line(60 + 560 * i / 15, 434, 60 + 560 * i / 15, 30);
  for (int i = 1; i < 11; ++i) g->line(57, 429 - 400 * i / 11, 619, 429 - 400 * i / 11);
  g->setLineStyle(graphics::LineStyle::Solid);
  g->setColour(8);
  g->text(280, 2, "A title");
  g->setColour(9);
  for (int x = 60; x < 619; x += 7) g->line(x, 429 - (x - 60) * 2 / 3, x + 7, 429 - (x + 7 - 60) * 2 / 3);
  return g;
}

// What the bytes of an image do to the terminal's cursor besides the move
// to the top left they start with: any line feed, carriage return, index
// or other control sequence would move it.
bool MovesTheCursor(const std::string& bytes) {
  for (std::size_t i = 3; i < bytes.size(); ++i) {
    const char c = bytes[i];
    if (c == '\n' || c == '\r' || c == '\v' || c == '\f') return true;
    if (c == '\x1b' && i + 1 < bytes.size() && (bytes[i + 1] == '[' || bytes[i + 1] == 'D' || bytes[i + 1] == 'E'))
      return true;
  }
  return false;
}

TEST(PictureRenderer, ImagesAt80x25LeaveTheScreenWhereItIs) {
  const auto screen = GraphLike();
  struct Case {
    PictureMode mode;
    platform::CellPixels cell;
    int width, height;  // of the image
  } cases[] = {
      {PictureMode::Sixels, {}, 640, 480},         // 8 x 20 when the terminal does not tell
      {PictureMode::Sixels, {10, 20}, 800, 480},   // xterm with the 10 x 20 font: 24 rows
      {PictureMode::Sixels, {9, 19}, 720, 456},    // 24 rows of 19, whole bands of 6
      {PictureMode::Kitty, {}, 640, 500},          // kitty may take all 25 rows
      {PictureMode::Kitty, {9, 18}, 720, 450},
      {PictureMode::Iterm2, {10, 20}, 800, 480},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << static_cast<int>(c.mode) << " " << c.cell.width << "x" << c.cell.height);
    platform::PictureRenderer renderer(c.mode);
    renderer.setCellPixels(c.cell);
    ASSERT_TRUE(renderer.render(*screen));
    EXPECT_EQ(renderer.imageWidth(), c.width);
    EXPECT_EQ(renderer.imageHeight(), c.height);
    const std::string& bytes = renderer.imageBytes();
    ASSERT_TRUE(bytes.starts_with("\x1b[H"));
    EXPECT_FALSE(MovesTheCursor(bytes));
    EXPECT_TRUE(renderer.cells().empty());
    switch (c.mode) {
      case PictureMode::Sixels: {
        const std::string start = "\x1bP0;1;0q\"1;1;" + std::to_string(c.width) + ";" + std::to_string(c.height);
        EXPECT_EQ(bytes.find(start), 3u);
        ASSERT_TRUE(bytes.ends_with("\x1b\\"));
        // No graphics newline after the last band.
        EXPECT_NE(bytes[bytes.size() - 3], '-');
        EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '-'), c.height / 6 - 1);
        EXPECT_EQ(c.height % 6, 0);
        EXPECT_EQ(renderer.removeBytes(), "\x1b[2J");
        break;
      }
      case PictureMode::Kitty: {
        // PNG (f=100), no reply (q=2), the cursor left alone (C=1), in
        // chunks of at most 4096 characters, the last with m=0.
        EXPECT_EQ(bytes.find("\x1b_Ga=T,f=100,i=1,p=1,q=2,C=1,m="), 3u);
        EXPECT_NE(bytes.find(";iVBORw0KGgo"), std::string::npos);  // a PNG signature
        EXPECT_TRUE(bytes.ends_with("\x1b\\"));
        EXPECT_NE(bytes.rfind("m=0;"), std::string::npos);
        EXPECT_EQ(renderer.removeBytes(), "\x1b_Ga=d,d=I,i=1,q=2\x1b\\\x1b[2J");
        break;
      }
      case PictureMode::Iterm2:
        EXPECT_EQ(bytes.find("\x1b]1337;File=inline=1;size="), 3u);
        EXPECT_NE(bytes.find(";width=80;height=24;preserveAspectRatio=0:iVBORw0KGgo"), std::string::npos);
        EXPECT_TRUE(bytes.ends_with("\a"));
        break;
      case PictureMode::Symbols: break;
    }
  }
}

TEST(PictureRenderer, KittyImagesGoInChunks) {
  // A picture that compresses badly: chunks of at most 4096 characters,
  // every one but the last with m=1.
  auto screen = std::make_unique<graphics::GraphicsScreen>();
  unsigned seed = 1;
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) {
      seed = seed * 1103515245u + 12345u;
      screen->setPixel(x, y, static_cast<int>(seed >> 16) & 15);
    }
  platform::PictureRenderer renderer(PictureMode::Kitty);
  ASSERT_TRUE(renderer.render(*screen));
  const std::string& bytes = renderer.imageBytes();
  std::vector<std::string> more;
  for (std::size_t at = 0; (at = bytes.find("\x1b_G", at)) != std::string::npos;) {
    const std::size_t data = bytes.find(';', at) + 1, end = bytes.find("\x1b\\", at);
    EXPECT_LE(end - data, 4096u);
    more.push_back(bytes.substr(data - 4, 3));
    at = end;
  }
  ASSERT_GT(more.size(), 10u);
  EXPECT_EQ(more.back(), "m=0");
  more.pop_back();
  for (const std::string& m : more) EXPECT_EQ(m, "m=1");
}

TEST(PictureRenderer, SixelsAreInTheGraphsSixteenColours) {
  auto screen = std::make_unique<graphics::GraphicsScreen>();
  screen->setBackground(15);
  for (int c = 1; c < 15; ++c) {
    screen->setColour(c);
    screen->line(0, 30 * c, 639, 30 * c);
  }
  platform::PictureRenderer renderer(PictureMode::Sixels);
  ASSERT_TRUE(renderer.render(*screen));
  const std::string& bytes = renderer.imageBytes();
  // Percentages, the nearest to the palette's 0, 85 (33%), 170 (67%), 255.
  for (const char* reg : {"#1;2;0;0;67", "#4;2;67;0;0", "#6;2;67;33;0", "#7;2;67;67;67", "#8;2;33;33;33",
                          "#12;2;100;33;33", "#14;2;100;100;33", "#15;2;100;100;100"})
    EXPECT_NE(bytes.find(reg), std::string::npos) << reg;
  EXPECT_EQ(bytes.find("#0;"), std::string::npos);  // colour 0 shows as the background, 15
}

TEST(PictureRenderer, ASmallerImageKeepsEveryLine) {
  // xterm's default 6 x 13 font: 80 x 24 cells are 480 x 312 pixels, and
  // the picture is scaled to 416 x 312.
  auto screen = std::make_unique<graphics::GraphicsScreen>();
  screen->setBackground(15);
  for (int c = 1; c < 15; ++c) {
    screen->setColour(c);
    screen->line(0, 31 * c + c % 3, 639, 31 * c + c % 3);
    screen->line(40 * c + c % 2, 0, 40 * c + c % 2, 479);
  }
  for (PictureMode mode : {PictureMode::Sixels, PictureMode::Kitty}) {
    platform::PictureRenderer renderer(mode);
    renderer.setCellPixels({6, 13});
    ASSERT_TRUE(renderer.render(*screen));
    const int width = renderer.imageWidth(), height = renderer.imageHeight();
    EXPECT_EQ(width, 480);
    EXPECT_LE(height, mode == PictureMode::Kitty ? 325 : 312);
    const std::vector<std::uint8_t>& image = renderer.image();
    ASSERT_EQ(image.size(), static_cast<std::size_t>(width * height));
    for (int c = 1; c < 15; ++c) {
      SCOPED_TRACE(c);
      // The longest run of the colour along a row and down a column.
      std::vector<int> inRow(static_cast<std::size_t>(height)), inColumn(static_cast<std::size_t>(width));
      for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
          if (image[static_cast<std::size_t>(y * width + x)] == c) {
            ++inRow[static_cast<std::size_t>(y)];
            ++inColumn[static_cast<std::size_t>(x)];
          }
      EXPECT_GE(*std::max_element(inRow.begin(), inRow.end()), width * 13 / 16);  // the picture's width, bar crossings
      EXPECT_GE(*std::max_element(inColumn.begin(), inColumn.end()), height * 7 / 8);
    }
    // Beyond the picture, the background.
    EXPECT_EQ(image[static_cast<std::size_t>(width - 1)], 15);
  }
}

}  // namespace
}  // namespace kelo::test
