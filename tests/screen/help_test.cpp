// The help viewer on the virtual console, with help files written for each
// test in a directory of its own.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/keys.h"
#include "platform/system.h"
#include "platform/virtual_console.h"
#include "screen/help.h"
#include "screen/screen.h"
#include "screen/windows.h"
#include "support/test_support.h"

namespace kelo {
namespace {

using platform::ScriptExhausted;
using platform::VirtualConsole;

// "Line 1" to "Line n", one a line.
std::string Lines(int n) {
  std::string text;
  for (int i = 1; i <= n; ++i) text += "Line " + std::to_string(i) + "\r\n";
  return text;
}

class HelpTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::InstallConsole(vc);
    SetUpDisplay();
    // Something under the windows, an inner current window, the cursor in
    // it and a text colour of its own: all must come back.
    for (int i = 0; i < platform::kScreenCells; ++i) {
      vc.page().cells[static_cast<std::size_t>(i)] = {static_cast<std::uint8_t>('a' + i % 26),
                                                      static_cast<std::uint8_t>(i % 128)};
    }
    SetWindow(10, 5, 60, 20);
    GotoXY(7, 3);
    SetTextAttr(0x5A);
    SetCursorVisible(true);
    before = vc.page();
  }

  // True when ShowHelp returned, false when it was still waiting for a key
  // after the script ran out. Each call starts from the same screen.
  bool Show(const std::string& name) {
    vc.page() = before;
    SetWindow(10, 5, 60, 20);
    GotoXY(7, 3);
    SetTextAttr(0x5A);
    try {
      ShowHelp(name, dir.path().string());
      return true;
    } catch (const ScriptExhausted&) {
      vc.page() = vc.exhaustedPage();  // as the user saw it while the key was awaited
      return false;
    }
  }

  void ExpectAsBefore() const {
    EXPECT_EQ(vc.page().cells, before.cells);
    EXPECT_EQ(CurrentWindow(), (TextWindow{10, 5, 60, 20}));
    EXPECT_EQ(TextAttr(), 0x5A);
    EXPECT_EQ(vc.page().cursorRow, before.cursorRow);
    EXPECT_EQ(vc.page().cursorColumn, before.cursorColumn);
    EXPECT_TRUE(vc.page().cursorVisible);
  }

  std::uint8_t PromptColours() const { return SchemeInUse()[BackgroundForErrorMessages] & 0x7F; }

  VirtualConsole vc;
  test::TempDir dir;
  platform::Page before;
};

TEST_F(HelpTest, PagesOfSeventeenLinesThenTheShortLastPage) {
  // A blink bit in the text colour must not reach the text.
  SchemeInUse()[TextColor] = 0x9E;
  dir.write("menus.hlp", "5 3 75 22 Help on Menus\r\n" + Lines(40));

  EXPECT_FALSE(Show("menus.hlp"));
  // The title centred in the frame, 17 lines and the prompt on the 18th and
  // last row inside.
  EXPECT_TRUE(test::ScreenRowsAre(vc.page(), 3, 5, 75, R"(
╓─────────────────────────── Help on Menus ───────────────────────────╖
║Line 1                                                               ║
║Line 2                                                               ║
║Line 3                                                               ║
║Line 4                                                               ║
║Line 5                                                               ║
║Line 6                                                               ║
║Line 7                                                               ║
║Line 8                                                               ║
║Line 9                                                               ║
║Line 10                                                              ║
║Line 11                                                              ║
║Line 12                                                              ║
║Line 13                                                              ║
║Line 14                                                              ║
║Line 15                                                              ║
║Line 16                                                              ║
║Line 17                                                              ║
║ <press return>                                                      ║
╙─────────────────────────────────────────────────────────────────────╜
)"));
  EXPECT_EQ(vc.attrAt(3, 33), SchemeInUse()[WindowFrame]);
  EXPECT_EQ(vc.attrAt(4, 6), 0x1E);
  EXPECT_EQ(vc.attrAt(21, 6), PromptColours());

  vc.key(Key::Enter);
  EXPECT_FALSE(Show("menus.hlp"));
  EXPECT_EQ(vc.text(4, 6, 8), "Line 18 ");
  EXPECT_EQ(vc.text(20, 6, 8), "Line 34 ");
  EXPECT_EQ(vc.text(21, 6, 16), " <press return> ");

  // Six lines left: the prompt follows them directly.
  vc.key(Key::Enter).key(Key::Enter);
  EXPECT_FALSE(Show("menus.hlp"));
  EXPECT_EQ(vc.text(9, 6, 8), "Line 40 ");
  EXPECT_EQ(vc.text(10, 6, 16), " <press return> ");
  EXPECT_EQ(vc.text(11, 6, 16), std::string(16, ' '));

  vc.key(Key::Enter).key(Key::Enter).type("x");
  EXPECT_TRUE(Show("menus.hlp"));
  SchemeInUse()[TextColor] = ColorSet[TextColor];
  ExpectAsBefore();
}

TEST_F(HelpTest, EscAtAnyPromptEndsAtOnce) {
  dir.write("menus.hlp", "5 3 75 22 Help on Menus\r\n" + Lines(60));
  for (int enters = 0; enters < 3; ++enters) {
    // Four pages: only Esc can end the viewer before the keys run out.
    for (int i = 0; i < enters; ++i) vc.key(Key::Enter);
    vc.key(Key::Escape);
    EXPECT_TRUE(Show("menus.hlp")) << enters;
    ExpectAsBefore();
  }
}

TEST_F(HelpTest, WideLinesWrapAndEndAtEightyCharacters) {
  // The inside is 69 columns wide (6 to 74).
  const std::string exact(69, 'e');
  const std::string longer = std::string(75, 'l') + "12345" + "beyond eighty";
  dir.write("wide.hlp", "5 3 75 22 Wide\r\n" + exact + "\r\nnext\r\n" + longer + "\r\nlast");
  EXPECT_FALSE(Show("wide.hlp"));
  EXPECT_EQ(vc.text(4, 6, 69), exact);
  EXPECT_EQ(vc.text(5, 6, 5), "next ");  // no empty row after a line as wide as the window
  EXPECT_EQ(vc.text(6, 6, 69), std::string(69, 'l'));
  EXPECT_EQ(vc.text(7, 6, 12), "llllll12345 ");
  EXPECT_EQ(vc.text(8, 6, 5), "last ");
  EXPECT_EQ(vc.text(9, 6, 16), " <press return> ");
}

TEST_F(HelpTest, FileOfOnlyItsHeadingNeedsNoKey) {
  for (const char* content : {"5 3 75 22 Nothing more\r\n", "5 3 75 22 Nothing more"}) {
    dir.write("empty.hlp", content);
    EXPECT_TRUE(Show("empty.hlp")) << content;
    ExpectAsBefore();
  }
}

TEST_F(HelpTest, NameWithTrailingBlanksAndOtherLetterCase) {
  dir.write("Kl-Menu.Hlp", "5 3 75 22 Main\r\nfirst\r\n");
  EXPECT_FALSE(Show("KL-MENU.HLP   "));
  EXPECT_EQ(vc.text(4, 6, 5), "first");
}

TEST_F(HelpTest, MissingFileBox) {
  EXPECT_FALSE(Show("absent.hlp"));
  EXPECT_EQ(vc.text(10, 5, 1), "\xD6");
  EXPECT_EQ(vc.text(12, 75, 1), "\xBD");
  EXPECT_EQ(vc.attrAt(10, 5), SchemeInUse()[FrameOnErrorBoxes]);
  EXPECT_EQ(vc.attrAt(11, 75), SchemeInUse()[FrameOnErrorBoxes]);
  EXPECT_EQ(vc.text(10, 33, 15), " Error Message ");  // (71 - 15) / 2 = 28 right of column 5
  EXPECT_EQ(vc.attrAt(10, 33), SchemeInUse()[WindowFrame]);
  // 40 characters centred in the 69 columns from column 6: 14 columns in.
  EXPECT_EQ(vc.text(11, 19, 40), "Help file not found!   < press return > ");
  EXPECT_EQ(vc.attrAt(11, 19), SchemeInUse()[BackgroundForErrorMessages]);
  EXPECT_EQ(vc.attrAt(11, 6), SchemeInUse()[BackgroundForErrorMessages]);

  vc.type("x");
  EXPECT_TRUE(Show("absent.hlp"));
  ExpectAsBefore();
}

TEST_F(HelpTest, MalformedHeadingIsReportedAndTheProgramGoesOn) {
  const std::string outsize = "5 3 75 22 Title\r\n" + std::string(std::size_t{5} << 20, 'x');
  const std::string headings[] = {
      "5 3 seventy 22 Title\r\nText\r\n",  // not a number
      "5 3 75\r\n",                        // the file ends before the fourth number
      "0 3 75 22 Title\r\nText\r\n",       // off the screen
      "5 3 75 81 Title\r\nText\r\n",
      "5 3 75 5 Title\r\nText\r\n",        // no room for a line and the prompt
      outsize,                             // far larger than any help file: not read at all
  };
  for (const std::string& heading : headings) {
    SCOPED_TRACE(heading.substr(0, 40));
    dir.write("bad.hlp", heading);
    EXPECT_FALSE(Show("bad.hlp"));
    EXPECT_EQ(vc.text(11, 1, 1), "\xD6");
    EXPECT_NE(vc.rowText(12).find("Help file bad.hlp is not in the right format - Press any key"), std::string::npos);
    EXPECT_EQ(vc.attrAt(12, 2), SchemeInUse()[BackgroundForErrorMessages]);
    vc.type("x");
    EXPECT_TRUE(Show("bad.hlp"));
    ExpectAsBefore();
  }
}

}  // namespace
}  // namespace kelo
