/*
 * Drives the graphics library against a virtual console and checks the outcome by reading pixels
 * back, often as the exact set of inked pixels or the smallest box around them. Tests built on
 * GraphicsTest start with the screen open, the EGA-VGA driver and small font registered and
 * nothing drawn. The opening, registration and message tests use plain TEST, since they control
 * registration themselves or need no screen. Table-driven tests reuse one screen or library and
 * reset it between cases where leftover ink or state would spoil the next reading.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "graphics_fixture.h"

namespace kelo::test {
namespace {

using graphics::GraphicsResult;
using graphics::HorizontalJustify;
using graphics::LineStyle;
using graphics::TextDirection;
using graphics::VerticalJustify;

TEST_F(GraphicsTest, OpeningDetectsVgaShowsThePictureAndRestoresTheDefaults) {
  // Change every setting, draw, and open again.
  screen().setColour(3);
  screen().setBackground(4);
  screen().setLineStyle(LineStyle::Dotted);
  screen().setTextStyle(graphics::kSmallFontNumber, TextDirection::Vertical, 4);
  screen().setTextJustify(HorizontalJustify::Centre, VerticalJustify::Bottom);
  // This ink must be gone after the second open, which the empty Inked set below proves; a fresh
  // screen alone would not show that opening clears.
  screen().line(0, 0, 639, 479);
  library.close();
  EXPECT_EQ(console.picture(), nullptr);
  EXPECT_FALSE(library.isOpen());

  // Mode starts at -1, which is no valid answer, so the check against kVgaHighMode passes only if
  // detection writes the mode back.
  int driver = graphics::kDetectAdapter, mode = -1;
  ASSERT_EQ(library.open(driver, mode), GraphicsResult::Ok);
  EXPECT_EQ(library.lastResult(), GraphicsResult::Ok);
  EXPECT_EQ(driver, graphics::kVgaAdapter);
  EXPECT_EQ(mode, graphics::kVgaHighMode);
  EXPECT_TRUE(library.isOpen());
  EXPECT_EQ(console.picture(), &screen());

  const graphics::GraphicsScreen& s = screen();
  EXPECT_EQ(s.maxX(), 639);
  EXPECT_EQ(s.maxY(), 479);
  EXPECT_EQ(s.maxColour(), 15);
  EXPECT_EQ(s.colour(), 15);
  EXPECT_EQ(s.background(), 0);
  EXPECT_EQ(s.lineStyle(), LineStyle::Solid);
  EXPECT_EQ(s.font(), graphics::kBitmapFontNumber);
  EXPECT_EQ(s.textDirection(), TextDirection::Horizontal);
  EXPECT_EQ(s.textSize(), 1);
  EXPECT_EQ(s.horizontalJustify(), HorizontalJustify::Left);
  EXPECT_EQ(s.verticalJustify(), VerticalJustify::Top);
  EXPECT_TRUE(Inked(s).empty());

  // Text with the defaults: the 8 x 8 font, its top left corner on the point.
  screen().text(20, 30, "\xDB");
  EXPECT_EQ(InkBox(s), (Box{20, 30, 8, 8}));
  EXPECT_EQ(s.pixel(20, 30), 15);
}

// Shows which requests open the screen and which error the others give. A failed open must leave
// no picture on the console and must not touch the caller's driver and mode.
TEST(GraphicsOpening, FailsWithoutPicturesOrDriverAndWithWrongRequests) {
  platform::VirtualConsole console;
  platform::InstallConsole(console);
  graphics::GraphicsLibrary library;
  struct Case {
    const char* what;
    bool canShowPictures;
    bool egaVgaRegistered;
    int driver, mode;
    GraphicsResult expected;
  };
  // Each failing row has one thing wrong and the rest in order, so the expected code can come from
  // that cause only. The first row, for example, has its driver registered and lacks just the
  // ability to show pictures.
  const Case cases[] = {
      {"no pictures", false, true, graphics::kDetectAdapter, 0, GraphicsResult::NoHardware},
      {"no EGA-VGA driver", true, false, graphics::kDetectAdapter, 0, GraphicsResult::DriverNotRegistered},
      {"CGA asked for", true, true, graphics::kCgaAdapter, 0, GraphicsResult::InvalidDriver},
      {"VGA medium mode", true, true, graphics::kVgaAdapter, 1, GraphicsResult::InvalidMode},
      {"VGA high mode", true, true, graphics::kVgaAdapter, graphics::kVgaHighMode, GraphicsResult::Ok},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    console.setCanShowPictures(c.canShowPictures);
    // One library serves all the rows, so without this the driver registered for "no pictures"
    // would still be there for "no EGA-VGA driver".
    library.forgetRegistrations();
    library.registerDriver(graphics::BuiltInCgaDriver());
    library.registerDriver(graphics::BuiltInHerculesDriver());
    if (c.egaVgaRegistered) library.registerDriver(graphics::BuiltInEgaVgaDriver());
    int driver = c.driver, mode = c.mode;
    EXPECT_EQ(library.open(driver, mode), c.expected);
    EXPECT_EQ(library.lastResult(), c.expected);
    const bool opened = c.expected == GraphicsResult::Ok;
    EXPECT_EQ(library.isOpen(), opened);
    EXPECT_EQ(console.picture(), opened ? &library.screen() : nullptr);
    if (!opened) {
      // Error codes are negative, which lets registerDriver and registerFont return either a code
      // or a number of 0 and up in the same int.
      EXPECT_LT(static_cast<int>(c.expected), 0);
      EXPECT_EQ(driver, c.driver);
      EXPECT_EQ(mode, c.mode);
    }
    library.close();
  }
}

TEST_F(GraphicsTest, LinesIncludeBothEndsWhicheverWayTheyAreDrawn) {
  struct Case {
    const char* what;
    int x1, y1, x2, y2;
    std::set<Pixel> expected;
  };
  // The sloping rows pin down how ties round. From (0, 0) to (4, 2) the exact y at x = 1 is 0.5
  // and at x = 3 is 1.5, and both go to the larger y, 1 and 2. The backward row expects the same
  // pixels, so the rounding may not depend on the drawing direction. The steep row does the same
  // for x: 5.5 at y = 2 becomes 6.
  const std::vector<Case> cases = {
      {"horizontal", 10, 5, 14, 5, {{10, 5}, {11, 5}, {12, 5}, {13, 5}, {14, 5}}},
      {"vertical, upward", 3, 9, 3, 6, {{3, 6}, {3, 7}, {3, 8}, {3, 9}}},
      {"diagonal", 0, 0, 3, 3, {{0, 0}, {1, 1}, {2, 2}, {3, 3}}},
      {"shallow", 0, 0, 4, 2, {{0, 0}, {1, 1}, {2, 1}, {3, 2}, {4, 2}}},
      {"shallow, backward", 4, 2, 0, 0, {{0, 0}, {1, 1}, {2, 1}, {3, 2}, {4, 2}}},
      {"steep", 5, 0, 6, 4, {{5, 0}, {5, 1}, {6, 2}, {6, 3}, {6, 4}}},
      {"a point", 7, 7, 7, 7, {{7, 7}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    screen().clear();
    screen().setColour(6);
    screen().line(c.x1, c.y1, c.x2, c.y2);
    EXPECT_EQ(Inked(screen()), c.expected);
    for (auto [x, y] : c.expected) EXPECT_EQ(screen().pixel(x, y), 6);
  }
}

TEST_F(GraphicsTest, DottedLinesDrawEveryThirdPixelFromTheirFirstEnd) {
  screen().setLineStyle(LineStyle::Dotted);
  screen().line(0, 0, 10, 0);
  // Drawn from right to left, so the dots count from x = 10 and fall on 10, 7, 4 and 1; counted
  // from the left they would be 0, 3, 6 and 9. The pattern also starts afresh for each line: the
  // line before ended one pixel after a dot, yet this one begins with a dot.
  screen().line(10, 1, 0, 1);
  screen().line(20, 0, 20, 6);
  EXPECT_EQ(Inked(screen()), (std::set<Pixel>{{0, 0}, {3, 0}, {6, 0}, {9, 0}, {10, 1}, {7, 1}, {4, 1}, {1, 1},
                                               {20, 0}, {20, 3}, {20, 6}}));
  screen().setLineStyle(LineStyle::Solid);
  screen().clear();
  screen().line(0, 0, 10, 0);
  EXPECT_EQ(Inked(screen()).size(), 11u);
}

TEST_F(GraphicsTest, RectangleDrawsItsFourSides) {
  screen().setColour(9);
  screen().rectangle(2, 3, 6, 5);
  std::set<Pixel> expected;
  for (int x = 2; x <= 6; ++x) expected.insert({{x, 3}, {x, 5}});
  // The corners are already in the set from the top and bottom rows, so only y = 4 is left for the
  // two upright sides.
  expected.insert({{2, 4}, {6, 4}});
  EXPECT_EQ(Inked(screen()), expected);
  EXPECT_EQ(screen().pixel(4, 4), 0);
}

TEST_F(GraphicsTest, DrawingClipsAtTheScreenEdge) {
  struct Case {
    const char* what;
    int x1, y1, x2, y2;
    std::size_t pixels;
    Box box;
  };
  // The pixel count and the box together show that the visible part is whole and in its right
  // place. From (-5, -5) to (5, 5) only 0 to 5 is on the screen, which gives 6 pixels; from (630,
  // 470) the last visible pixel is (639, 479), which gives 10.
  const Case cases[] = {
      {"into the top left corner", -5, -5, 5, 5, 6, {0, 0, 6, 6}},
      {"far across", -100000, 240, 100000, 240, 640, {0, 240, 640, 1}},
      {"far down", 320, -100000, 320, 100000, 480, {320, 0, 1, 480}},
      {"out of the bottom right corner", 630, 470, 700, 540, 10, {630, 470, 10, 10}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    screen().clear();
    screen().line(c.x1, c.y1, c.x2, c.y2);
    EXPECT_EQ(Inked(screen()).size(), c.pixels);
    EXPECT_EQ(InkBox(screen()), c.box);
  }

  screen().clear();
  screen().rectangle(600, 400, 700, 500);  // only its top and left sides are on the screen
  // The top side shows x 600 to 639, 40 pixels, and the left side y 400 to 479, 80 pixels; the
  // corner they share counts once, so 119 remain.
  EXPECT_EQ(Inked(screen()).size(), 40u + 80u - 1u);

  screen().clear();
  screen().setTextStyle(graphics::kBitmapFontNumber, TextDirection::Horizontal, 1);
  // The first block keeps its top left 4 x 4 pixels, and the second would start at x = 644, wholly
  // off the screen.
  screen().text(636, 476, "\xDB\xDB");
  EXPECT_EQ(InkBox(screen()), (Box{636, 476, 4, 4}));
  screen().clear();
  screen().text(-4, -4, "\xDB");
  EXPECT_EQ(InkBox(screen()), (Box{0, 0, 4, 4}));
}

TEST_F(GraphicsTest, ColourNumbersDrawModulo16AndBackgroundIgnoresThoseAbove15) {
  struct Case {
    int colour;
    int drawn;
  };
  // The screen is not cleared between these cases, so the 0 expected for 16 also shows that
  // drawing in colour 0 overwrites: the case before left 8 in the same pixel.
  for (Case c : {Case{255, 15}, Case{18, 2}, Case{248, 8}, Case{16, 0}, Case{7, 7}}) {
    SCOPED_TRACE(c.colour);
    screen().setColour(c.colour);
    // The number is kept as it was given and reduced only when drawing: after setColour(248),
    // colour() is 248 while the pixel gets 248 - 15 * 16 = 8.
    EXPECT_EQ(screen().colour(), c.colour);
    screen().line(0, 0, 0, 0);
    EXPECT_EQ(screen().pixel(0, 0), c.drawn);
  }

  screen().clear();
  screen().setColour(3);
  screen().line(0, 0, 0, 0);
  screen().setBackground(5);
  // Numbers outside 0 to 15 are dropped here, not reduced: modulo 16 would turn 16 into 0 and lose
  // the 5.
  screen().setBackground(16);
  screen().setBackground(-1);
  EXPECT_EQ(screen().background(), 5);
  // Colour 0 shows as the background without being redrawn.
  EXPECT_EQ(screen().pixel(1, 1), 0);
  EXPECT_EQ(screen().shownColour(1, 1), 5);
  EXPECT_EQ(screen().shownColour(0, 0), 3);
}

// One row of the placement test: a style and justification, and the box its ink must fill when the
// text is anchored at (100, 100).
struct TextCase {
  const char* what;
  int font;
  TextDirection direction;
  int size;
  HorizontalJustify horizontal;
  VerticalJustify vertical;
  Box ink;
};

// Text at (100, 100). The bitmap text is two full blocks, whose ink is the
// text's whole box. The stroked text is "10": its ink runs from the capital
// top to the baseline, the box's full height, and leaves the side bearings
// of the box blank.
TEST_F(GraphicsTest, TextIsPlacedByItsJustificationInBothFontsAndDirections) {
  const auto H = TextDirection::Horizontal, V = TextDirection::Vertical;
  const auto L = HorizontalJustify::Left, C = HorizontalJustify::Centre, R = HorizontalJustify::Right;
  const auto T = VerticalJustify::Top, M = VerticalJustify::Centre, B = VerticalJustify::Bottom;
  // Right and Bottom put the last pixel of the box on the point, not one past it: 16 pixels ending
  // at 100 start at 85. Centre subtracts half the size, rounded down. The stroked ink starts 2
  // pixels after the point when left justified and ends 1 before it when right justified, so the
  // box is 2 + 12 + 1 = 15 wide and centring gives 100 - 7 + 2 = 95. In vertical text the 2 blank
  // pixels lie at the bottom, where the text begins.
  const TextCase cases[] = {
      {"bitmap, left top", 0, H, 1, L, T, {100, 100, 16, 8}},
      {"bitmap, centre centre", 0, H, 1, C, M, {92, 96, 16, 8}},
      {"bitmap, right bottom", 0, H, 1, R, B, {85, 93, 16, 8}},
      {"bitmap, size 2, left bottom", 0, H, 2, L, B, {100, 85, 32, 16}},
      {"bitmap vertical, size 2, left top", 0, V, 2, L, T, {100, 100, 16, 32}},
      {"bitmap vertical, size 2, centre centre", 0, V, 2, C, M, {92, 84, 16, 32}},
      {"bitmap vertical, size 2, right bottom", 0, V, 2, R, B, {85, 69, 16, 32}},
      {"bitmap vertical, centre top", 0, V, 1, C, T, {96, 100, 8, 16}},
      {"stroked, left top", 2, H, 4, L, T, {102, 100, 12, 9}},
      {"stroked, centre centre", 2, H, 4, C, M, {95, 96, 12, 9}},
      {"stroked, right bottom", 2, H, 4, R, B, {88, 92, 12, 9}},
      {"stroked vertical, left top", 2, V, 4, L, T, {100, 101, 9, 12}},
      {"stroked vertical, centre centre", 2, V, 4, C, M, {96, 94, 9, 12}},
      {"stroked vertical, right bottom", 2, V, 4, R, B, {92, 87, 9, 12}},
  };
  for (const TextCase& c : cases) {
    SCOPED_TRACE(c.what);
    screen().clear();
    // A style that was refused would leave another font in use and make the box below meaningless,
    // so the test stops here instead.
    ASSERT_EQ(screen().setTextStyle(c.font, c.direction, c.size), GraphicsResult::Ok);
    screen().setTextJustify(c.horizontal, c.vertical);
    screen().text(100, 100, c.font == 0 ? "\xDB\xDB" : "10");
    EXPECT_EQ(InkBox(screen()), c.ink);
  }
}

TEST_F(GraphicsTest, VerticalTextReadsUpwardWithTheGlyphTopsToTheLeft) {
  // An upper half block and a blank: the block comes first, at the bottom,
  // its top half turned to the left.
  screen().setTextStyle(graphics::kBitmapFontNumber, TextDirection::Vertical, 1);
  screen().text(0, 0, "\xDF ");
  // The text is 8 wide and 16 high. The block takes the lower half, y 8 to 15, and its four inked
  // rows become columns 0 to 3. The blank makes the order visible, since a block alone would start
  // at y = 0.
  EXPECT_EQ(InkBox(screen()), (Box{0, 8, 4, 8}));

  screen().clear();
  screen().setTextStyle(graphics::kBitmapFontNumber, TextDirection::Horizontal, 2);
  screen().text(0, 0, "\xDF ");
  EXPECT_EQ(InkBox(screen()), (Box{0, 0, 16, 8}));
}

TEST_F(GraphicsTest, SixteenStrokedAxisNumbersFitAcrossTheScreenApart) {
  screen().setTextStyle(graphics::kSmallFontNumber, TextDirection::Horizontal, 4);
  screen().setTextJustify(HorizontalJustify::Centre, VerticalJustify::Centre);
  EXPECT_EQ(screen().textHeight(), 9);
  EXPECT_EQ(screen().textWidth("10.00"), 33);
  EXPECT_EQ(screen().textWidth("-3.25"), 35);
  for (const char* number : {"10.00", "-3.25"}) {
    SCOPED_TRACE(number);
    // The plot is 639 - 80 = 559 pixels wide, so neighbouring numbers are about 37 pixels apart,
    // just more than the 35 of the wider text.
    const double plotWidth = screen().maxX() - 80;
    // With -2 the check for the first number becomes left >= 0; for the later ones it asks for at
    // least one blank column after the number before.
    int previousRight = -2;
    for (int i = 0; i <= 15; ++i) {
      screen().clear();
      screen().text(60 + static_cast<int>(std::lround(plotWidth / 15 * i)), screen().maxY() - 40, number);
      const Box ink = InkBox(screen());
      EXPECT_GE(ink.left, previousRight + 2) << "number " << i << " touches the one before";
      EXPECT_LE(ink.left + ink.width - 1, screen().maxX());
      previousRight = ink.left + ink.width - 1;
    }
  }
}

TEST_F(GraphicsTest, UnregisteredOrUnknownFontsFallBackToTheBitmapFont) {
  // The screen stays open while the registrations go, so the font lookup fails on a working
  // screen.
  library.forgetRegistrations();
  EXPECT_EQ(screen().setTextStyle(graphics::kSmallFontNumber, TextDirection::Vertical, 3),
            GraphicsResult::FontNotRegistered);
  EXPECT_EQ(library.lastResult(), GraphicsResult::FontNotRegistered);
  EXPECT_EQ(screen().font(), graphics::kBitmapFontNumber);
  // The failed call still applies the direction and size it was given; only the font is replaced.
  EXPECT_EQ(screen().textDirection(), TextDirection::Vertical);
  EXPECT_EQ(screen().textSize(), 3);
  // A number that names no font gives a different error from a known font that is not registered.
  // The bitmap font needs no registration and works even now.
  EXPECT_EQ(screen().setTextStyle(11, TextDirection::Horizontal, 1), GraphicsResult::InvalidFont);
  EXPECT_EQ(screen().setTextStyle(graphics::kBitmapFontNumber, TextDirection::Horizontal, 1), GraphicsResult::Ok);
}

TEST_F(GraphicsTest, PlaneViewHoldsBitZeroOfEachColourLeftmostPixelInBit7) {
  screen().setPixel(0, 0, 1);
  screen().setPixel(1, 0, 2);  // even: no dot
  screen().setPixel(7, 0, 3);
  screen().setPixel(8, 1, 15);
  screen().setPixel(639, 479, 9);
  // A row takes 80 bytes, so pixel (x, y) lies in byte 80 * y + x / 8. Here x = 0 with colour 1
  // sets 0x80 and x = 7 with colour 3 sets 0x01, while the even colour 2 at x = 1 adds nothing.
  EXPECT_EQ(screen().planeByte(0), 0x81);
  EXPECT_EQ(screen().planeByte(1), 0x00);
  EXPECT_EQ(screen().planeByte(80 * 1 + 1), 0x80);
  EXPECT_EQ(screen().planeByte(80 * 479 + 79), 0x01);
  // The first offset past the last row reads as 0.
  EXPECT_EQ(screen().planeByte(80 * 480), 0x00);
  // The background does not change the colour numbers.
  screen().setBackground(1);
  // Byte 1 covers x 8 to 15 of the top row, all colour 0. They now show as colour 1, which is odd,
  // yet their bits stay clear.
  EXPECT_EQ(screen().planeByte(1), 0x00);
}

TEST(GraphicsRegistration, ChecksThatTablesAreWhole) {
  graphics::GraphicsLibrary library;
  const graphics::DisplayDriver& vga = graphics::BuiltInEgaVgaDriver();
  const graphics::StrokedFont& small = graphics::BuiltInSmallFont();
  // A mode table that is present can still be refused: this entry has a zero in front of its 480.
  const graphics::DisplayMode badMode[] = {{graphics::kVgaAdapter, 2, 0, 480, 16}};
  graphics::StrokedFont noTilde = small;
  // Keeps the 94 glyphs for codes 32 to 125, so the font ends just before the tilde.
  noTilde.glyphs = small.glyphs.first('~' - 32);
  graphics::StrokedFont pointsCut = small;
  // The glyph table stays whole here, so the check must also compare it with the number of points
  // to notice the loss.
  pointsCut.points = small.points.first(small.points.size() - 1);

  EXPECT_EQ(library.registerDriver({vga.name, {}}), static_cast<int>(GraphicsResult::DriverIncomplete));
  EXPECT_EQ(library.lastResult(), GraphicsResult::DriverIncomplete);
  EXPECT_EQ(library.registerDriver({vga.name, badMode}), static_cast<int>(GraphicsResult::DriverIncomplete));
  EXPECT_EQ(library.registerFont(noTilde), static_cast<int>(GraphicsResult::FontIncomplete));
  EXPECT_EQ(library.registerFont(pointsCut), static_cast<int>(GraphicsResult::FontIncomplete));
  EXPECT_EQ(library.lastResult(), GraphicsResult::FontIncomplete);

  for (const auto* d : {&graphics::BuiltInCgaDriver(), &vga, &graphics::BuiltInHerculesDriver()})
    EXPECT_GE(library.registerDriver(*d), 0) << d->name;
  // Success returns the font's own number, and also replaces the error left by the refused fonts
  // above.
  EXPECT_EQ(library.registerFont(small), graphics::kSmallFontNumber);
  EXPECT_EQ(library.lastResult(), GraphicsResult::Ok);
}

TEST(GraphicsMessages, EveryResultHasItsOwnText) {
  std::set<std::string> texts;
  // Covers the nine codes from 0 down to -8; the set refuses a text it already holds, so two codes
  // sharing a message fail the test.
  for (int code = 0; code >= -8; --code) {
    const std::string text(graphics::GraphicsMessage(code));
    EXPECT_FALSE(text.empty());
    EXPECT_TRUE(texts.insert(text).second) << text;
  }
  EXPECT_EQ(graphics::GraphicsMessage(GraphicsResult::Ok), "No error");
  EXPECT_EQ(graphics::GraphicsMessage(-99), "Unknown graphics error");
}

}  // namespace
}  // namespace kelo::test
