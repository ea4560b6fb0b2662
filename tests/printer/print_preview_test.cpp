#include "printer/print_preview.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graphics/graphics.h"
#include "graphics/graphics_resources.h"

namespace kelo {
namespace {

struct Printout {
  std::vector<PreviewPage> pages;
  std::vector<PreviewNotice> notices;
};

Printout Render(std::string_view bytes) {
  Printout out;
  out.notices = RenderPrinterBytes(bytes, [&](const PreviewPage& page, int number) {
    EXPECT_EQ(number, static_cast<int>(out.pages.size()) + 1);
    out.pages.push_back(page);
    return true;
  });
  return out;
}

// The first row with ink at or below `from` in columns [left, right).
int FirstInkRow(const PreviewPage& page, int left, int right, int from = 0) {
  for (int y = from; y < page.height; ++y)
    for (int x = left; x < right; ++x)
      if (page.ink(x, y)) return y;
  return -1;
}

// The bands of a printed graph as the graph printer sends them: ESC 3 24,
// then per band of 8 rows the bit-image command and one byte a column (bit 7
// the top row; bit 0 of the colour number prints), LF; then ESC 2.
std::string PrintedBands(const graphics::GraphicsScreen& g, std::string_view command) {
  std::string bytes = "\x1b\x33\x18";
  const int n = g.maxX() + 1;
  for (int band = 0; band <= g.maxY() / 8; ++band) {
    bytes += command;
    bytes += static_cast<char>(n % 256);
    bytes += static_cast<char>(n / 256);
    for (int x = 0; x <= g.maxX(); ++x) {
      int byte = 0;
      for (int pin = 0; pin < 8; ++pin)
        if (g.pixel(x, 8 * band + pin) & 1) byte |= 0x80 >> pin;
      bytes += static_cast<char>(byte);
    }
    bytes += '\n';
  }
  return bytes + "\x1b\x32";
}

TEST(PrintPreviewTest, ABitImageIsTheScreensFirstBitPlaneDotForDot) {
  graphics::GraphicsScreen g;
  g.setColour(3);  // odd: prints
  g.rectangle(10, 10, 600, 470);
  g.line(0, 0, 639, 479);
  g.setColour(2);  // even: no dot
  g.line(0, 479, 639, 0);
  g.setColour(1);
  g.text(100, 200, "Drawdown 12.5");
  g.setPixel(639, 479, 5);

  // Density 240 (ESC * 3): a column is a pixel; 120 (ESC L): two pixels.
  const struct {
    std::string command;
    int columnWidth;
  } densities[] = {{"\x1b*\x03", 1}, {"\x1bL", 2}};
  for (const auto& d : densities) {
    const Printout p = Render(PrintedBands(g, d.command));
    ASSERT_EQ(p.pages.size(), 1u);
    EXPECT_TRUE(p.notices.empty());
    const PreviewPage& page = p.pages[0];
    int mismatches = 0;
    for (int y = 0; y < 480; ++y) {
      for (int x = 0; x < 640; ++x) {
        const bool dot = (g.pixel(x, y) & 1) != 0;
        // A pin is three rows of the page; every pixel of the dot agrees.
        for (int dx = 0; dx < d.columnWidth; ++dx)
          for (int dy = 0; dy < 3; ++dy)
            if (page.ink(x * d.columnWidth + dx, 3 * y + dy) != dot) ++mismatches;
      }
    }
    EXPECT_EQ(mismatches, 0) << d.columnWidth;
    // Nothing to the right of the image.
    EXPECT_EQ(FirstInkRow(page, 640 * d.columnWidth, page.width), -1);
  }
}

TEST(PrintPreviewTest, TextIsTheBitmapFontInThePitchCell) {
  const Printout p = Render("\x1b@A");
  ASSERT_EQ(p.pages.size(), 1u);
  const auto& glyph = graphics::BuiltInBitmapFont()['A'];
  // Pica: 1/10 inch is 24 pixels across, 3 a font column; a font row is a
  // pin, 3 rows down.
  for (int row = 0; row < 8; ++row)
    for (int column = 0; column < 8; ++column)
      EXPECT_EQ(p.pages[0].ink(3 * column + 1, 3 * row + 1), (glyph[row] & (0x80 >> column)) != 0)
          << row << "," << column;
  EXPECT_EQ(FirstInkRow(p.pages[0], 24, p.pages[0].width), -1);

  // Emphasised and double strike: each dot one pixel wider to the right;
  // ESC F and ESC H end them.
  for (const char* bytes : {"\033EA\033FA", "\033GA\033HA"}) {
    const Printout bold = Render(bytes);
    ASSERT_EQ(bold.pages.size(), 1u) << bytes;
    const auto bit = [&](int row, int px) { return (glyph[row] & (0x80 >> (px / 3))) != 0; };
    for (int row = 0; row < 8; ++row)
      for (int px = 0; px < 24; ++px) {
        EXPECT_EQ(bold.pages[0].ink(px, 3 * row + 1), bit(row, px) || (px > 0 && bit(row, px - 1)))
            << bytes << " " << row << "," << px;
        EXPECT_EQ(bold.pages[0].ink(24 + px, 3 * row + 1), bit(row, px)) << bytes << " " << row << "," << px;
      }
  }
}

TEST(PrintPreviewTest, LineSpacingAndPitch) {
  // A blank, the controls, then a full block (code 219): the block's ink is
  // its whole character cell.
  const struct {
    std::string bytes;
    int row, column;  // top left of the block
    int width;        // of its cell
  } cases[] = {
      {" \r\n\xdb", 36, 0, 24},                 // 1/6 inch, pica
      {" \n\xdb", 36, 0, 24},                   // LF returns the carriage too
      {"\x1b\x33\x18 \n\xdb", 24, 0, 24},       // 24/216
      {"\x1b\x41\x0c \n\xdb", 36, 0, 24},       // 12/72
      {"\x1b\x30 \n\xdb", 27, 0, 24},           // 1/8
      {"\x1b\x31 \n\xdb", 21, 0, 24},           // 7/72
      {"  \x1bJ\x10\xdb", 16, 48, 24},          // a feed without a carriage return
      {"\x1b\x33\x18\x1b@ \n\xdb", 36, 0, 24},  // reset
      {"\x0f \xdb", 0, 14, 14},                 // condensed: 42/720 inch
      {"\x1b\x0f \xdb\x12 \xdb", 0, 14, 14},    // ESC SI; DC2 ends it (the first block found)
      {"\x1b\x4d \xdb", 0, 20, 20},             // elite
      {"\x0e \xdb", 0, 48, 48},                 // double width
      {"\x1bW\x01 \xdb", 0, 48, 48},            // ... by ESC W
      {"\x0e\x14 \xdb", 0, 24, 24},             // ... cancelled
      {"\x0e \n\xdb", 36, 0, 24},               // ... for one line only
      {" \t\xdb", 0, 8 * 24, 24},               // tab stops every 8 columns
      {"  \b\xdb", 0, 24, 24},                  // back space
  };
  for (const auto& c : cases) {
    const Printout p = Render(c.bytes);
    ASSERT_EQ(p.pages.size(), 1u) << c.bytes;
    EXPECT_TRUE(p.notices.empty()) << c.bytes;
    const PreviewPage& page = p.pages[0];
    int top = -1, left = -1;
    for (int y = 0; y < page.height && top < 0; ++y)
      for (int x = 0; x < page.width; ++x)
        if (page.ink(x, y)) {
          top = y;
          left = x;
          break;
        }
    EXPECT_EQ(top, c.row) << c.bytes;
    EXPECT_EQ(left, c.column) << c.bytes;
    int width = 0;
    while (page.ink(left + width, top)) ++width;
    EXPECT_EQ(width, c.width) << c.bytes;
    EXPECT_TRUE(page.ink(left, top + 23)) << c.bytes;  // 8 pins
    EXPECT_FALSE(page.ink(left, top + 24)) << c.bytes;
  }
}

TEST(PrintPreviewTest, FormFeedsAndTheFootOfThePageStartNewPages) {
  // A form feed line ends a page; the bytes after the last one make a page
  // only when they print something.
  EXPECT_EQ(Render("a\x0c\r\nb\x0c\r\n").pages.size(), 2u);
  EXPECT_EQ(Render("a\x0c\r\nb").pages.size(), 2u);
  EXPECT_EQ(Render("\x0c\x0c").pages.size(), 2u);  // blank pages come out blank
  EXPECT_TRUE(Render("\x0c").pages[0].dots.empty());
  // 66 lines of 1/6 inch fill 11 inches: the 67th line is on page 2, at the top.
  std::string lines;
  for (int i = 0; i < 67; ++i) lines += "X\r\n";
  const Printout p = Render(lines);
  ASSERT_EQ(p.pages.size(), 2u);
  EXPECT_EQ(FirstInkRow(p.pages[1], 0, 24), 0);
  EXPECT_EQ(FirstInkRow(p.pages[1], 0, 24, 1), 1);
  EXPECT_EQ(FirstInkRow(p.pages[1], 0, 24, 24), -1);
}

TEST(PrintPreviewTest, UnknownSequencesAreReportedOnceWithTheirOffset) {
  // Only the command byte of an unknown sequence is skipped: its "1" prints.
  const Printout p = Render("ab\x1bp1c\x1bp1\x07\x1b*\x09\x1b");
  ASSERT_EQ(p.notices.size(), 4u);
  EXPECT_EQ(p.notices[0].offset, 2u);
  EXPECT_EQ(p.notices[0].text, "unknown escape sequence ESC p (0x70), skipped");
  EXPECT_EQ(p.notices[1].offset, 9u);
  EXPECT_EQ(p.notices[1].text, "unknown control code 0x07, skipped");
  EXPECT_EQ(p.notices[2].offset, 10u);
  EXPECT_EQ(p.notices[2].text, "unknown bit-image mode ESC * 9, skipped");
  EXPECT_EQ(p.notices[3].offset, 13u);
  EXPECT_EQ(p.notices[3].text, "the printer data ends inside an escape sequence");
}

TEST(PrintPreviewTest, DataCutShortOrPastTheEdgeIsReportedAndClipped) {
  // 80 columns of pica fill the line; a bit image of 16 columns has 2.
  const Printout p = Render(std::string(100, '\xdb') + std::string("\r\n\x1bL\x10\x00\xff\x81", 8));
  ASSERT_EQ(p.pages.size(), 1u);
  ASSERT_EQ(p.notices.size(), 2u);
  EXPECT_EQ(p.notices[0].offset, 80u);
  EXPECT_EQ(p.notices[0].text, "text runs past the right edge of the page; the rest is cut off");
  EXPECT_EQ(p.notices[1].offset, 102u);
  EXPECT_EQ(p.notices[1].text, "the printer data ends inside a bit image");
  const PreviewPage& page = p.pages[0];
  EXPECT_TRUE(page.ink(page.width - 1, 0));
  EXPECT_TRUE(page.ink(0, 36));
  EXPECT_TRUE(page.ink(3, 36 + 21));  // the second column's bottom pin
  EXPECT_FALSE(page.ink(3, 36 + 3));
  EXPECT_FALSE(page.ink(4, 36));
}

TEST(PrintPreviewTest, ReadingStopsWhenThePageTakerSaysSo) {
  int pages = 0;
  RenderPrinterBytes(
      "a\x0c"
      "b\x0c"
      "c\x0c",
      [&](const PreviewPage&, int) { return ++pages < 2; });
  EXPECT_EQ(pages, 2);
}

}  // namespace
}  // namespace kelo
