/*
 * Checks the screen layer's text output, colour sets, window cursor and key reading by calling its
 * functions and reading the cells back from a virtual console. Output goes through whichever
 * console was installed last, so the fixture installs one and sets up the display before each
 * test. Key tests queue input on that console first, then read it with ReadKey. CutFromLeft works
 * on strings alone and does without the fixture.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/virtual_console.h"
#include "platform/keys.h"
#include "screen/screen.h"
#include "screen/windows.h"

namespace kelo {
namespace {

using platform::VirtualConsole;

class ScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::InstallConsole(vc);
    SetUpDisplay();
  }
  VirtualConsole vc;
};

TEST_F(ScreenTest, DisplayKindChoosesTheDefaultSet) {
  EXPECT_EQ(ColorSetInUse(), ColorSetKind::Color);
  EXPECT_EQ(SchemeInUse(), ColorSet);
  VirtualConsole mono(platform::DisplayKind::Monochrome);
  platform::InstallConsole(mono);
  // The set is chosen here from the installed console's display kind, so this must follow
  // InstallConsole.
  SetUpDisplay();
  EXPECT_EQ(ColorSetInUse(), ColorSetKind::Mono);
  EXPECT_EQ(SchemeInUse(), MonoSet);
  EXPECT_EQ(SchemeInUse()[WindowFrame], 112);
  EXPECT_EQ(ColorSet[PlotColor], 249);
}

TEST_F(ScreenTest, WriteAtWrapsToTheNextRowAndClipsAtTheEnd) {
  // 80 characters fill row 3 and the other 10 go on in row 4; the blank read at column 11 shows
  // where they stop.
  WriteAt({3, 1}, 0x1E, std::string(90, 'x'));
  EXPECT_EQ(vc.rowText(3), std::string(80, 'x'));
  EXPECT_EQ(vc.text(4, 1, 11), std::string(10, 'x') + " ");
  EXPECT_EQ(vc.attrAt(4, 10), 0x1E);

  WriteAt({25, 78}, 7, "abcdef");  // only "abc" fits
  EXPECT_EQ(vc.text(25, 78, 3), "abc");
  WriteAt({0, 80}, 7, "zz");  // the cell before row 1 column 1 is dropped
  EXPECT_EQ(vc.text(1, 1, 1), "z");
  WriteAt({5, 5}, 0x70, "");
  // An empty text touches no cell, so the attribute is still 7, not 0x70.
  EXPECT_EQ(vc.attrAt(5, 5), 7);
}

TEST_F(ScreenTest, WriteLineCentresInTheWindowAndDefaultsToRow12) {
  SetWindow(2, 2, 79, 21);  // width 78
  // The window column is (78 - 30) / 2 = 24, which is screen column 25 because the window starts
  // at column 2.
  WriteLine({1, kCentred}, 7, std::string(30, 'c'));
  EXPECT_EQ(vc.text(2, 25, 30), std::string(30, 'c'));
  EXPECT_EQ(vc.text(2, 24, 1), " ");
  WriteLine({kMiddleRow, 1}, 7, "row");
  EXPECT_EQ(vc.text(13, 2, 3), "row");  // window row 12
  WriteLine({3, 1}, 7, std::string(100, 'L'));  // cut to 80: columns 2 to 80, then one on the next row
  EXPECT_EQ(vc.text(4, 2, 79), std::string(79, 'L'));
  EXPECT_EQ(vc.text(5, 1, 2), "L ");
}

TEST_F(ScreenTest, CentredTextsStayInsideTheWindow) {
  // Inside columns 2 to 79: a text as wide as that or nearly starts on
  // column 2, a wider one is cut at column 79; columns 1 and 80 stay.
  struct Case {
    // The window column is (78 - length) / 2 but at least 1: 74 gives 2, screen column 3; 77 gives
    // 0, raised to 1, screen column 2.
    int length, first;
  } cases[] = {{74, 3}, {76, 2}, {77, 2}, {78, 2}, {79, 2}, {81, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.length);
    SetWindow(1, 1, 80, 25);
    // Bars under the whole row reveal any character written outside the window.
    WriteAt({3, 1}, 7, std::string(80, '|'));
    SetWindow(2, 2, 79, 21);
    WriteLine({2, kCentred}, 7, std::string(static_cast<std::size_t>(c.length), 'm'));
    const int shown = std::min(c.length, 78);
    EXPECT_EQ(vc.text(3, c.first, shown), std::string(static_cast<std::size_t>(shown), 'm'));
    EXPECT_EQ(vc.text(3, 1, 1), "|");
    EXPECT_EQ(vc.text(3, 80, 1), "|");
  }
}

// The dots take three of the width, so 13 keeps the last 10 characters. Below 3 there is no room
// for them and the bare end is returned.
TEST(CutFromLeft, KeepsTheEndOfWhatDoesNotFit) {
  const struct {
    std::string_view text;
    std::size_t width;
    std::string_view cut;
  } cases[] = {
      {"/data/site.kel", 14, "/data/site.kel"},  // fits exactly
      {"/data/site.kel", 13, "...a/site.kel"},
      {"/data/site.kel", 3, "..."},
      {"/data/site.kel", 2, "el"},
      {"", 0, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(CutFromLeft(c.text, c.width), c.cut) << c.text << " in " << c.width;
}

TEST_F(ScreenTest, WriteNumberAtFormats) {
  // 'I' rounds to a whole number, halves away from zero (-2.5 gives -3). A number longer than its
  // width is written in full, as 2.5000 in width 3.
  struct Case {
    char kind;
    double value;
    int width, decimals;
    const char* expected;
  } cases[] = {
      {'I', 12.6, 5, 0, "   13"},   {'R', -3.14159, 8, 2, "   -3.14"}, {'X', 2.5, 3, 4, "2.5000"},
      {'I', -2.5, 3, 0, " -3"},     {'R', 45.875, 12, 2, "       45.88"}, {'I', 7, 0, 0, "7"},
  };
  int row = 1;
  for (const Case& c : cases) {
    WriteNumberAt({row, 1}, 7, c.kind, c.value, c.width, c.decimals);
    EXPECT_EQ(vc.text(row, 1, static_cast<int>(std::strlen(c.expected)) + 1), std::string(c.expected) + " ")
        << c.kind << " " << c.value;
    ++row;
  }
}

TEST_F(ScreenTest, ReadKeyKeepsCharactersAndExtendedKeysApart) {
  // Code page 437 byte 200 is a box corner, not Up.
  vc.type("\x1B\r\xC8" "a").key(Key::Up).key(Key::F1).key(Key::Del);
  const Key expected[] = {Key::Escape, Key::Enter, CharKey('\xC8'), CharKey('a'), Key::Up, Key::F1, Key::Del};
  for (Key k : expected) EXPECT_EQ(ReadKey(), k);
  // Up's scan code is 72, and 72 + 128 = 200, so marking extended keys by the high bit of one byte
  // would confuse the two.
  EXPECT_NE(CharKey('\xC8'), Key::Up);
  EXPECT_EQ(CharacterOf(Key::Up), 0);
  EXPECT_EQ(ScanCodeOf(Key::Up), 72);
  EXPECT_EQ(CharacterOf(CharKey('\xC8')), 200);
  EXPECT_THROW(ReadKey(), platform::ScriptExhausted);
}

TEST_F(ScreenTest, TerminalBytesAreScriptedAsTheTerminalConsoleDecodesThem) {
  // The sequence with "1;5" yields no key and leaves none of its bytes behind as characters.
  vc.terminalBytes("a\x1B[[A\x1B[1;5A\x1B[4~\r\x1B");
  const Key expected[] = {CharKey('a'), Key::F1, Key::End, Key::Enter, Key::Escape};
  for (Key k : expected) EXPECT_EQ(ReadKey(), k);
  EXPECT_EQ(vc.pendingKeys(), 0u);
}

TEST_F(ScreenTest, CursorOutputWrapsAndScrollsInsideTheWindow) {
  WriteAt({4, 1}, 7, std::string(80, '#'));
  SetWindow(11, 2, 20, 3);  // 10 wide, 2 high
  SetTextAttr(0x1F);
  ClearWindow();
  WriteText("0123456789");  // exactly the width: no empty row follows
  WriteLineEnd();
  WriteText("second");
  WriteLineEnd();  // scrolls
  WriteText("third");
  EXPECT_EQ(vc.text(2, 11, 10), "second    ");
  EXPECT_EQ(vc.text(3, 11, 10), "third     ");
  // No text reached this cell: the row scrolled in takes the current attribute.
  EXPECT_EQ(vc.attrAt(3, 20), 0x1F);
  EXPECT_EQ(vc.text(2, 10, 1), " ");  // outside the window untouched
  EXPECT_EQ(vc.rowText(4), std::string(80, '#'));
  EXPECT_EQ(WhereX(), 6);
  EXPECT_EQ(WhereY(), 2);
  GotoXY(3, 1);
  // GotoXY takes the column first, counted within the window: 11 + 3 - 1 = 13.
  EXPECT_EQ(vc.page().cursorColumn, 13);
  EXPECT_EQ(vc.page().cursorRow, 2);
}

TEST_F(ScreenTest, TextColourAndBackgroundKeepTheOtherHalf) {
  SetTextAttr(0x1E);
  // The background is the high hex digit: 0x1E becomes 0x4E, and text colour 15 then makes it
  // 0x4F.
  SetTextBackground(4);
  EXPECT_EQ(TextAttr(), 0x4E);
  SetTextColor(15);
  EXPECT_EQ(TextAttr(), 0x4F);
}

}  // namespace
}  // namespace kelo
