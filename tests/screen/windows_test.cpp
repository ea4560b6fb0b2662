#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/virtual_console.h"
#include "screen/screen.h"
#include "screen/windows.h"
#include "support/test_support.h"

namespace kelo {
namespace {

using platform::VirtualConsole;

class WindowsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::InstallConsole(vc);
    SetUpDisplay();
    // Something to cover: every cell different.
    for (int i = 0; i < platform::kScreenCells; ++i) {
      vc.page().cells[static_cast<std::size_t>(i)] = {static_cast<std::uint8_t>('A' + i % 26),
                                                      static_cast<std::uint8_t>(i % 128)};
    }
    before = vc.page().cells;
  }
  VirtualConsole vc;
  std::array<platform::Cell, platform::kScreenCells> before;
};

TEST_F(WindowsTest, OverlappingWindowsClosedInReverseRestoreEveryCell) {
  SavedWindow a, b, c;
  OpenWindow(FrameStyle::SingleFrame, 0x1F, 0x2E, " A ", 5, 3, 40, 12, a);
  TextWindow insideA = CurrentWindow();
  OpenWindow(FrameStyle::AlertFrame, 0x4F, 0x4E, "", 30, 8, 70, 20, b);
  OpenWindow(FrameStyle::PullDownFrame, 0x30, 0x03, "", 50, 14, 80, 25, c);
  EXPECT_NE(vc.page().cells, before);
  CloseWindow(c);
  CloseWindow(b);
  EXPECT_EQ(CurrentWindow(), insideA);
  CloseWindow(a);
  EXPECT_EQ(vc.page().cells, before);
  EXPECT_EQ(CurrentWindow(), (TextWindow{1, 1, 80, 25}));
  EXPECT_FALSE(a.isOpen());
}

TEST_F(WindowsTest, ScopedWindowsCloseWhenTheirScopeEndsEvenByAnException) {
  SavedWindow programWide;
  try {
    ScopedWindow outer(programWide, FrameStyle::SingleFrame, 0x1F, 0x2E, "", 5, 3, 40, 12);
    ScopedWindow inner(FrameStyle::AlertFrame, 0x4F, 0x4E, "", 30, 8, 70, 20);
    EXPECT_TRUE(programWide.isOpen());
    EXPECT_EQ(CurrentWindow(), (TextWindow{31, 9, 69, 19}));
    throw std::runtime_error("key script ended inside the dialog");
  } catch (const std::runtime_error&) {
  }
  EXPECT_FALSE(programWide.isOpen());
  EXPECT_EQ(vc.page().cells, before);
  EXPECT_EQ(CurrentWindow(), (TextWindow{1, 1, 80, 25}));

  // Closed early, the destructor leaves alone what was drawn since.
  {
    ScopedWindow w(FrameStyle::SingleFrame, 7, 7, "", 10, 10, 20, 15);
    w.close();
    WriteAt({12, 12}, 7, "kept");
  }
  EXPECT_EQ(vc.text(12, 12, 4), "kept");
}

TEST_F(WindowsTest, FrameTitleAndInside) {
  SavedWindow w;
  vc.page().cursorVisible = true;
  OpenWindow(FrameStyle::SingleFrame, 0x1F, 0x2E, " Hot Keys ", 50, 14, 80, 25, w);
  EXPECT_TRUE(test::ScreenRowsAre(vc.page(), 14, 50, 80, R"(
┌───────── Hot Keys ──────────┐
│                             │
│                             │
│                             │
│                             │
│                             │
│                             │
│                             │
│                             │
│                             │
│                             │
└─────────────────────────────┘
)"));
  EXPECT_EQ(vc.attrAt(14, 60), SchemeInUse()[WindowFrame]);  // the title always in the frame colour
  EXPECT_EQ(vc.attrAt(14, 59), 0x1F);
  EXPECT_EQ(vc.attrAt(20, 51), 0x2E);
  EXPECT_EQ(CurrentWindow(), (TextWindow{51, 15, 79, 24}));
  EXPECT_EQ(vc.page().cursorRow, 15);
  EXPECT_EQ(vc.page().cursorColumn, 51);
  EXPECT_FALSE(vc.page().cursorVisible);
  CloseWindow(w);
}

TEST_F(WindowsTest, BoxesOfTwoAndThreeRows) {
  SavedWindow flat;
  TextWindow outer = CurrentWindow();
  OpenWindow(FrameStyle::SingleFrame, 7, 7, "", 2, 7, 79, 8, flat);  // no inside
  EXPECT_EQ(CurrentWindow(), outer);
  EXPECT_EQ(vc.text(7, 2, 2), "\xDA\xC4");
  EXPECT_EQ(vc.text(8, 2, 2), "\xC0\xC4");
  EXPECT_EQ(vc.text(9, 2, 1), std::string(1, static_cast<char>(before[8 * 80 + 1].ch)));
  CloseWindow(flat);

  SavedWindow thin;
  OpenWindow(FrameStyle::AlertFrame, 7, 7, "", 1, 11, 80, 13, thin);
  EXPECT_EQ(CurrentWindow(), (TextWindow{2, 12, 79, 12}));
  EXPECT_EQ(vc.text(11, 1, 2), "\xD6\xC4");
  EXPECT_EQ(vc.text(12, 1, 1), "\xBA");
  CloseWindow(thin);
  EXPECT_EQ(vc.page().cells, before);
}

TEST_F(WindowsTest, DialogsWaitForTheirKeysAndPutTheScreenBack) {
  vc.key(Key::Up);  // any key, extended too
  MessageBox(1, 11, 80, 13, std::string(85, 'm'));
  EXPECT_EQ(vc.page().cells, before);
  EXPECT_EQ(vc.pendingKeys(), 0u);

  vc.type("xq y");  // other keys are ignored without a tone
  EXPECT_TRUE(AskYesNo(10, 11, 70, 13, "Sure?"));
  EXPECT_EQ(vc.errorTones(), 0);
  vc.type("n");
  EXPECT_FALSE(AskYesNo(10, 11, 70, 13, "Sure?"));
  EXPECT_EQ(vc.page().cells, before);
}

// A text longer than its box takes the rows it needs, broken at blanks, the
// box growing downwards (upwards at the foot of the screen); closing puts
// the screen back. A text that fits keeps its one row.
TEST_F(WindowsTest, ALongMessageIsShownWhole) {
  const std::string text =
      "ERROR! /home/user/projects/north/site.kel line 9: number of observation points must be 0 to 2000, "
      "not 2001. <press return>";
  vc.key(Key::Enter);
  MessageBox(1, 11, 80, 13, text);
  EXPECT_EQ(vc.page().cells, before);

  // Look at the box while it waits: the script ends inside the wait.
  EXPECT_THROW(MessageBox(1, 11, 80, 13, text), platform::ScriptExhausted);
  vc.page() = vc.exhaustedPage();  // as the user saw it while the key was awaited
  EXPECT_EQ(vc.text(11, 1, 1), "\xD6");
  EXPECT_EQ(vc.text(12, 1, 1), "\xBA");
  EXPECT_EQ(vc.text(13, 1, 1), "\xBA");
  EXPECT_EQ(vc.text(14, 1, 1), "\xD3");  // the bottom frame one row lower
  const std::string shown = vc.text(12, 2, 78) + vc.text(13, 2, 78);
  EXPECT_NE(shown.find("must be 0 to"), std::string::npos) << shown;
  EXPECT_NE(vc.text(13, 2, 78).find("2000, not 2001. <press return>"), std::string::npos) << shown;

  EXPECT_THROW(NoticeBox(1, 23, 80, 25, text), platform::ScriptExhausted);
  vc.page() = vc.exhaustedPage();        // as the user saw it while the key was awaited
  EXPECT_EQ(vc.text(22, 1, 1), "\xDA");  // no room below: grown upwards
  EXPECT_NE(vc.text(24, 2, 78).find("not 2001. <press return>"), std::string::npos);

  const std::vector<std::string_view> expected = {"one two", "three", "abcdefg", "hij"};
  EXPECT_EQ(WrapText("one two  three abcdefghij", 7), expected);
  EXPECT_EQ(WrapText(" fits ", 7), std::vector<std::string_view>{" fits "});
}

// A note that waits for no key: two seconds, or less when a key comes,
// which it leaves unread.
TEST_F(WindowsTest, StatusNoteNeedsNoKey) {
  struct NoteConsole : platform::VirtualConsole {
    void delay(int milliseconds) override {
      if (note.empty()) note = rowText(24);
      VirtualConsole::delay(milliseconds);
    }
    std::string note;
  } note;
  platform::InstallConsole(note);
  SetUpDisplay();
  const platform::Page shown = note.page();
  StatusNote("Report printed to ", "/srv/" + std::string(90, 'd') + "/kelo.prn");
  EXPECT_EQ(note.note.substr(0, 22), "\xB3Report printed to ...");
  EXPECT_EQ(note.note.substr(70), "/kelo.prn\xB3");
  EXPECT_EQ(note.delays(), std::vector<int>(20, 100));
  EXPECT_EQ(note.page().cells, shown.cells);
  note.resetCounters();
  note.key(Key::Enter);
  StatusNote("Graph printed to ", "kelo.prn");
  EXPECT_TRUE(note.delays().empty());
  EXPECT_EQ(note.pendingKeys(), 1u);
  platform::InstallConsole(vc);
}

TEST_F(WindowsTest, DialogTextsAndColours) {
  // Look at the box while it waits: the script ends inside the wait.
  EXPECT_THROW(MessageBox(1, 11, 80, 13, std::string(85, 'm')), platform::ScriptExhausted);
  vc.page() = vc.exhaustedPage();  // as the user saw it while the key was awaited
  // A centred text wider than the window starts at its first column and is
  // cut at its last: the frame stays whole.
  EXPECT_EQ(vc.text(11, 80, 1), "\xB7");
  EXPECT_EQ(vc.rowText(12), "\xBA" + std::string(78, 'm') + "\xBA");
  EXPECT_EQ(vc.attrAt(11, 1), SchemeInUse()[FrameOnErrorBoxes]);
  EXPECT_EQ(vc.attrAt(12, 5), SchemeInUse()[BackgroundForErrorMessages]);

  SetUpDisplay();
  EXPECT_THROW(NoticeBox(1, 11, 80, 13, "notice"), platform::ScriptExhausted);
  vc.page() = vc.exhaustedPage();           // as the user saw it while the key was awaited
  EXPECT_EQ(vc.text(12, 37, 6), "notice");  // window column (78 - 6) / 2 = 36
  EXPECT_EQ(vc.attrAt(12, 37), SchemeInUse()[TextColor]);
  EXPECT_EQ(vc.text(11, 1, 1), "\xDA");
}

}  // namespace
}  // namespace kelo
