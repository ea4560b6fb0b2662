#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graphics/graphics.h"
#include "platform/picture.h"

namespace kelo::test {
namespace {

using platform::PictureMode;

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

// What a cell shows where its whole area is one colour: a blank shows the
// background, a full block the foreground; any other symbol must have both
// colours the same.
std::uint8_t SolidColourOf(const platform::SymbolCell& cell) {
  if (cell.symbol == L' ') return cell.bgColour;
  if (cell.symbol == L'\u2588') return cell.fgColour;
  EXPECT_EQ(cell.fg, cell.bg) << "symbol " << static_cast<int>(cell.symbol);
  return cell.fgColour;
}

TEST(PictureRenderer, SymbolsModeGivesCellsInThePictureColours) {
  // Left half yellow, right half colour 0 on a blue background, a red band
  // across the lower quarter.
  graphics::GraphicsScreen screen;
  screen.setBackground(1);
  screen.setColour(14);
  for (int y = 0; y < 360; ++y) screen.line(0, y, 319, y);
  screen.setColour(12);
  for (int y = 360; y < 480; ++y) screen.line(0, y, 639, y);

  platform::PictureRenderer renderer(PictureMode::Symbols);
  ASSERT_TRUE(renderer.render(screen, 8, 4));
  ASSERT_EQ(renderer.columns(), 8);
  ASSERT_EQ(renderer.rows(), 4);
  ASSERT_EQ(renderer.cells().size(), 32u);
  for (int row = 0; row < 4; ++row)
    for (int column = 0; column < 8; ++column) {
      SCOPED_TRACE(testing::Message() << "row " << row << " column " << column);
      const platform::SymbolCell& cell = renderer.cell(row, column);
      const int expected = row == 3 ? 12 : column < 4 ? 14 : 1;
      EXPECT_EQ(SolidColourOf(cell), expected);
      if (cell.symbol != L' ') {
        EXPECT_EQ(cell.fg, graphics::kPalette[cell.fgColour]);
      }
      EXPECT_NE(cell.utf8[0], 0);
    }

  // Without colours: only a foreground and a background.
  renderer.setSymbolOptions(true, false);
  ASSERT_TRUE(renderer.render(screen, 8, 4));
  for (const platform::SymbolCell& cell : renderer.cells()) {
    EXPECT_TRUE(cell.fgColour == 15 || cell.fgColour == 0);
    EXPECT_TRUE(cell.bgColour == 15 || cell.bgColour == 0);
  }
}

TEST(PictureRenderer, SymbolsAreUtf8AndAsciiOnRequest) {
  graphics::GraphicsScreen screen;
  screen.setColour(15);
  for (int i = 0; i < 480; i += 3) screen.line(0, i, 639 - i, 479);
  platform::PictureRenderer renderer(PictureMode::Symbols);
  ASSERT_TRUE(renderer.render(screen, 20, 10));
  bool sawUnicode = false;
  for (const platform::SymbolCell& cell : renderer.cells()) {
    const auto c = static_cast<char32_t>(cell.symbol);
    const auto* u = reinterpret_cast<const unsigned char*>(cell.utf8);
    if (c >= 0x800 && c < 0x10000) {
      sawUnicode = true;
      EXPECT_EQ(u[0], 0xE0 | (c >> 12));
      EXPECT_EQ(u[1], 0x80 | ((c >> 6) & 0x3F));
      EXPECT_EQ(u[2], 0x80 | (c & 0x3F));
      EXPECT_EQ(u[3], 0);
    }
  }
  EXPECT_TRUE(sawUnicode);

  renderer.setSymbolOptions(false, true);
  ASSERT_TRUE(renderer.render(screen, 20, 10));
  for (const platform::SymbolCell& cell : renderer.cells()) {
    EXPECT_LT(static_cast<int>(cell.symbol), 128);
    EXPECT_EQ(cell.utf8[1], 0);
  }
}

TEST(PictureRenderer, PixelModesGiveTheImageAndItsRemoval) {
  graphics::GraphicsScreen screen;
  screen.setColour(15);
  screen.line(0, 0, 639, 479);
  struct Case {
    PictureMode mode;
    const char* start;  // after the cursor's move to the top left
    const char* removal;
  };
  const Case cases[] = {
      {PictureMode::Kitty, "\x1b_G", "\x1b_Ga=d\x1b\\\x1b[2J"},
      {PictureMode::Iterm2, "\x1b]1337;File=", "\x1b[2J"},
      {PictureMode::Sixels, "\x1bP", "\x1b[2J"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    platform::PictureRenderer renderer(c.mode);
    ASSERT_TRUE(renderer.render(screen));
    const std::string& bytes = renderer.imageBytes();
    EXPECT_EQ(bytes.rfind(std::string("\x1b[H") + c.start, 0), 0u);
    EXPECT_GT(bytes.size(), 1000u);
    EXPECT_EQ(renderer.removeBytes(), c.removal);
    EXPECT_TRUE(renderer.cells().empty());
  }
  // The kitty image: the screen at one pixel a pixel on 80 x 25 cells of 8 x 20.
  platform::PictureRenderer kitty(PictureMode::Kitty);
  ASSERT_TRUE(kitty.render(screen));
  EXPECT_NE(kitty.imageBytes().find("s=640,v=500,c=80,r=25"), std::string::npos);
  kitty.setCellPixels({10, 24});
  ASSERT_TRUE(kitty.render(screen));
  EXPECT_NE(kitty.imageBytes().find("s=800,v=600,c=80,r=25"), std::string::npos);
}

}  // namespace
}  // namespace kelo::test
