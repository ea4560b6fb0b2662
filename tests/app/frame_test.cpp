// The program frame on the virtual console: start-up, the main screen, the
// hot keys, the quit question and the actions the frame carries out itself.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "app/app.h"
#include "menu/menu_file.h"
#include "platform/keys.h"
#include "platform/system.h"
#include "platform/virtual_console.h"
#include "screen/screen.h"
#include "support/test_support.h"
#include "wellfield/wellfield.h"

namespace kelo {
namespace {

using platform::ScriptExhausted;
using platform::VirtualConsole;

// A bar of three items: File (a pull-down with a third-level menu), Help and
// Run (a pull-down).
constexpr const char* kMenuFile =
    "Kelo test menu\r\n"
    "* the bar\r\n"
    "A 1 1 2 80 3 3\r\n"
    "A 1 1 1 0 6 File  \r\n"
    "file.hlp\r\n"
    "B 2 2 4 20 5 3\r\n"
    "A 0 0 1 0 16 Quit            \r\n"
    "quit.hlp\r\n"
    "A 2 1 1 0 16 Back            \r\n"
    "back.hlp\r\n"
    "A 1 2 1 0 16 More            \r\n"
    "more.hlp\r\n"
    "C 3 15 6 15 3 1\r\n"
    "A 41 0 1 0 11 Deep       \r\n"
    "deep.hlp\r\n"
    "A 30 10 1 0 6 Help  \r\n"
    "help.hlp\r\n"
    "A 1 20 1 0 6 Run   \r\n"
    "run.hlp\r\n"
    "B 2 21 4 20 4 2\r\n"
    "A 40 0 1 0 16 Shell           \r\n"
    "shell.hlp\r\n"
    "A 33 1 1 0 16 Clear data      \r\n"
    "clear.hlp\r\n";

class FrameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::InstallConsole(vc);
    dir.write("kelo.MNI", kMenuFile);
  }

  // Runs the program on the scripted keys; returns true when it ended by
  // itself, false when the script ran out while it waited for a key.
  bool Run() {
    try {
      exitCode = RunKelo();
      return true;
    } catch (const ScriptExhausted&) {
      vc.page() = vc.exhaustedPage();  // as the user saw it while the key was awaited
      return false;
    }
  }

  // The page without the free-memory figure, which changes by itself.
  std::array<platform::Cell, platform::kScreenCells> Cells() const {
    auto cells = vc.page().cells;
    for (int column = 67; column <= 80; ++column) cells[static_cast<std::size_t>(column - 1)] = {};
    return cells;
  }

  VirtualConsole vc;
  test::TempDir dir;
  int exitCode = -1;
};

TEST_F(FrameTest, TitleScreenThenMainScreen) {
  EXPECT_FALSE(Run());
  EXPECT_EQ(vc.text(3, 38, 4), "Kelo");  // centred on window row 2
  EXPECT_NE(vc.rowText(11).find("Version 3.2"), std::string::npos);
  EXPECT_NE(vc.rowText(21).find("<press return>"), std::string::npos);
  EXPECT_EQ(vc.text(1, 1, 1), "\xDA");
  EXPECT_EQ(vc.text(22, 1, 1), "\xC0");

  vc.key(Key::Enter);
  EXPECT_FALSE(Run());
  // The title bar (the free-memory figure at its end changes by itself),
  // the menu bar, the status panel and the hot-key box.
  EXPECT_TRUE(test::ScreenRowsAre(vc.page(), 1, 1, 66, "                      Kelo 3.2"));
  EXPECT_NE(vc.text(1, 67, 14).find(" K"), std::string::npos);
  EXPECT_TRUE(test::ScreenRowsAre(vc.page(), 2, R"(
┌──────────────────────────────────────────────────────────────────────────────┐
│ File     Help      Run                                                       │
└──────────────────────────────────────────────────────────────────────────────┘









                                                 ┌───────── Hot Keys ──────────┐
                                                 │  F1 : Help                  │
                                                 │  F2 : Save File             │
                                                 │  F3 : Read File             │
                                                 │  F4 : OS Shell              │
Main File          None                          │  F5 : Clear Data            │
Graph File         None                          │  F6 : Clear Menu            │
Number of Wells    0                             │  F7 : Read Graph File       │
# of Observ Wells  0                             │  F8 : Graph File            │
Y-Reversed         True                          │  F9 : Reverse Y             │
Aquifer            None                          │  F10: Quit                  │
                                                 └─────────────────────────────┘
)"));
  EXPECT_EQ(vc.attrAt(3, 3), SchemeInUse()[MenuBarColor]);  // item 1 selected
  EXPECT_EQ(vc.attrAt(3, 12), SchemeInUse()[MenuHighlightCharacter]);  // "H" of Help
  EXPECT_FALSE(vc.page().cursorVisible);
  EXPECT_EQ(vc.attrAt(19, 1), SchemeInUse()[TextColor]);
}

TEST_F(FrameTest, EscAtTheTopMenuOnlySoundsTheTone) {
  vc.key(Key::Enter);
  EXPECT_FALSE(Run());
  auto before = Cells();
  vc.resetCounters();
  vc.key(Key::Enter).key(Key::Escape);
  // Restart and reach the same state, then press Esc.
  EXPECT_FALSE(Run());
  EXPECT_EQ(vc.errorTones(), 1);
  EXPECT_EQ(Cells(), before);
}

TEST_F(FrameTest, HotKeysLeaveTheMenusAsTheyWere) {
  // Open File, then its third-level menu.
  vc.key(Key::Enter).type("f").type("m");
  EXPECT_FALSE(Run());
  EXPECT_EQ(vc.text(7, 17, 4), "Deep");
  auto before = Cells();

  vc.key(Key::Enter).type("fm").key(Key::F6).key(Key::F6);
  EXPECT_FALSE(Run());
  EXPECT_EQ(Cells(), before);

  vc.key(Key::Enter).type("fm").key(Key::F9);
  EXPECT_FALSE(Run());
  EXPECT_EQ(vc.text(23, 20, 5), "False");
  EXPECT_EQ(vc.text(7, 17, 4), "Deep");

  // Esc closes the third level and then the pull-down, back at the bar.
  vc.key(Key::Enter).type("fm").key(Key::Escape).key(Key::Escape);
  EXPECT_FALSE(Run());
  EXPECT_EQ(vc.errorTones(), 0);
  EXPECT_EQ(vc.text(5, 4, 4), "    ");
}

TEST_F(FrameTest, HotKeyBoxHiddenAndShownRestoresItsCells) {
  vc.key(Key::Enter);
  EXPECT_FALSE(Run());
  auto shown = Cells();

  vc.key(Key::Enter).key(Key::F6);
  EXPECT_FALSE(Run());
  EXPECT_EQ(vc.text(14, 50, 31), std::string(31, ' '));
  EXPECT_EQ(vc.text(19, 1, 9), "Main File");

  vc.key(Key::Enter).key(Key::F6).key(Key::F6);
  EXPECT_FALSE(Run());
  EXPECT_EQ(Cells(), shown);
}

TEST_F(FrameTest, QuitQuestionKeys) {
  vc.key(Key::Enter).key(Key::F10);
  EXPECT_FALSE(Run());
  EXPECT_NE(vc.rowText(11).find("             Quit?  (Y/N)"), std::string::npos);
  EXPECT_NE(vc.rowText(12).find("      Besure the data was saved."), std::string::npos);

  // Other keys are ignored without a tone; N goes back with the menus unchanged.
  vc.key(Key::Enter).type("f");
  EXPECT_FALSE(Run());
  auto inPullDown = Cells();
  vc.resetCounters();
  vc.key(Key::Enter).type("f").key(Key::F10).type("x").key(Key::Enter).type("n");
  EXPECT_FALSE(Run());
  EXPECT_EQ(vc.errorTones(), 0);
  EXPECT_EQ(Cells(), inPullDown);

  for (const char* yes : {"y", "Y"}) {
    vc.key(Key::Enter).key(Key::F10).type(yes);
    EXPECT_TRUE(Run()) << yes;
    EXPECT_EQ(exitCode, 0);
    EXPECT_EQ(vc.rowText(12), std::string(80, ' '));
    EXPECT_EQ(vc.attrAt(12, 40), 0x0F);
    EXPECT_TRUE(vc.page().cursorVisible);
    EXPECT_FALSE(vc.displayOpen());
  }
}

TEST_F(FrameTest, MenuItemCodesBackAndQuit) {
  // Code 2 (Back) closes the pull-down, leaving the page as the bar alone
  // had it; code 0 (Quit) asks.
  vc.key(Key::Enter);
  EXPECT_FALSE(Run());
  auto barOnly = Cells();
  vc.key(Key::Enter).type("f").type("b");
  EXPECT_FALSE(Run());
  EXPECT_EQ(Cells(), barOnly);
  vc.key(Key::Enter).type("f").type("b").type("f").type("q").type("y");
  EXPECT_TRUE(Run());
}

TEST_F(FrameTest, ShellReturnsToTheStartDirectory) {
  std::filesystem::create_directory(dir.path() / "elsewhere");
  vc.key(Key::Enter).type("r");
  EXPECT_FALSE(Run());
  auto before = Cells();
  std::string onPage;
  vc.setInShell([&] {
    onPage = vc.text(1, 1, 29);
    std::filesystem::current_path(dir.path() / "elsewhere");  // the user moves
  });
  vc.key(Key::Enter).type("r").type("s");
  EXPECT_FALSE(Run());
  EXPECT_EQ(vc.shellRuns(), 1);
  EXPECT_EQ(Cells(), before);
  EXPECT_FALSE(vc.page().cursorVisible);
  EXPECT_EQ(platform::CurrentDirectory(), dir.path().string());
  // The page keeps its line; the terminal gets the one a shell really ends by.
  EXPECT_EQ(onPage, "Type <EXIT> to return to KELO");
  EXPECT_EQ(vc.shellMessage(), "Type exit (or press Ctrl-D) to return to KELO");
}

TEST_F(FrameTest, ClearAllDataAsksFirst) {
  vc.key(Key::Enter).key(Key::F5);
  EXPECT_FALSE(Run());
  EXPECT_NE(vc.rowText(12).find("Clear ALL Kelo Data? (Y/N)"), std::string::npos);
  vc.key(Key::Enter).key(Key::F5).type("n");
  EXPECT_FALSE(Run());
  EXPECT_EQ(vc.rowText(12).find("Clear ALL"), std::string::npos);
}

TEST_F(FrameTest, LettersWithoutAnItemBeep) {
  // "H" is Help: the first Esc closes its box (file missing or not).
  vc.key(Key::Enter).type("z").type("H").key(Key::Escape).key(Key::Escape);
  EXPECT_FALSE(Run());
  EXPECT_EQ(vc.errorTones(), 2);  // "z", and Esc at the top
}

// File names come from the file system in UTF-8: the panel shows them by
// character, a long path by its end.
TEST(StatusPanel, ShowsFileNamesByCharacter) {
  VirtualConsole vc;
  platform::InstallConsole(vc);
  SetUpDisplay();
  struct Case {
    std::string name;
    std::string shown;
  };
  const Case cases[] = {
      {"None", "None"},
      {"/data/Brunnen-M\xC3\xBCller/site.kel", "/data/Brunnen-M\x81ller/site.kel"},
      {"/home/user/projects/2026/wells/site.kel", "...ojects/2026/wells/site.kel"},
      {"/home/user/Gr\xC3\xBCnwald/Brunnenfeld/s\xC3\xBC" "d.kel", "...\x81nwald/Brunnenfeld/s\x81" "d.kel"},
  };
  WellField wellField;
  for (const Case& c : cases) {
    wellField.mainFileName = c.name;
    wellField.graphFileName = c.name;
    DrawStatusPanel(wellField);
    EXPECT_EQ(vc.text(19, 20, 29), c.shown + std::string(29 - c.shown.size(), ' ')) << c.name;
    EXPECT_EQ(vc.text(20, 20, 29), c.shown + std::string(29 - c.shown.size(), ' ')) << c.name;
  }
}

// Without a menu file the program ends before the display opens, saying
// where it looked and how to mend it.
TEST(FrameStartUp, MissingMenuFileEndsQuietly) {
  VirtualConsole vc;
  platform::InstallConsole(vc);
  test::TempDir dir;
  const std::string data = (dir.path() / "data").string();
  const char* given = std::getenv("KELO_DATA_DIR");
  const std::string before = given ? given : "";
  setenv("KELO_DATA_DIR", data.c_str(), 1);
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(RunKelo(), 0);
  const std::string out = ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(out.rfind("Menu file not found\n\nkelo looked for kelo.MNI in:\n  " + platform::CurrentDirectory() +
                          " (the current directory)\n  " + data + "\n",
                      0),
            0u)
      << out;
  EXPECT_NE(out.find("cmake --install build --prefix ~/.local"), std::string::npos) << out;
  EXPECT_FALSE(vc.displayOpen());

  // The directory named by KELO_DATA_DIR is used.
  std::filesystem::create_directory(data);
  std::filesystem::copy_file(std::string(KELO_DATA_SOURCE_DIR) + "/kelo.MNI", data + "/kelo.MNI");
  EXPECT_EQ(FindMenuFile(), data + "/kelo.MNI");
  if (given)
    setenv("KELO_DATA_DIR", before.c_str(), 1);
  else
    unsetenv("KELO_DATA_DIR");
}

}  // namespace
}  // namespace kelo
