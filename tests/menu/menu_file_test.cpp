/*
 * Writes small menu files into temporary directories, loads them and checks the tree of menus,
 * items and pick lists that comes back. A missing file gives a null pointer, while one that exists
 * but cannot be used throws an InputError naming the operation and, for malformed content, the
 * place. The tests also fix the limits of the format: numbers kept modulo 256, texts cut to length
 * and menus at most five levels deep. The last test covers how the file is found by name.
 */
#include "menu/menu_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include <string>
#include <vector>

#include "platform/input_error.h"
#include "support/test_support.h"

namespace kelo {
namespace {

// A top menu of three items whose second opens a submenu; inside it a Z
// item with a pick list and a Z item with code 1 (submenu, no pick list).
const char* const kTree =
    "Heading line of the test menu file, longer than the eighty characters that the heading may hold ABCDEFGHIJ\n"
    "* comment lines with Capitals A B C are skipped\n"
    "\n"
    "   lower case text and 123 digits are passed over too\n"
    "A 1 1 2 80 3 3\n"
    "* first item\n"
    "B 16 2 1 0 5 Alpha\n"
    "ALPHA.HLP\n"
    "C 1 10 1 0 4 Beta\n"
    "BETA.HLP\n"
    "  D 2 20 5 30 4 2\n"
    "  Z 3 0 1 0 8 Pumps   \n"
    "  PUMPS.HLP\n"
    "10 5 60 12 0 2\n"
    "0 1 0 6 Name  \n"
    "NAME.HLP\n"
    "1 1 1 6 X (ft)\n"
    "X.HLP\n"
    "  * the level-3 menu follows its code-1 Z item\n"
    "  Z 1 1 1 0 4 Deep\n"
    "  DEEP.HLP\n"
    "E 3 40 6 20 3 1\n"
    "F 24 0 1 0 5 Print\n"
    "PRINT.HLP\n"
    "G 0 20 1 0 4 Quit\n"
    "QUIT.HLP\n"
    "* trailing comment\n"
    "\n"
    "   \n";

// Puts a carriage return before each line feed, so the same tree can be read with both kinds of
// line ending.
std::string WithCrLf(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

TEST(MenuFile, ReadsTheTreeInPreOrder) {
  for (bool crlf : {false, true}) {
    test::TempDir dir;
    const auto path = dir.write("kelo.MNI", crlf ? WithCrLf(kTree) : std::string(kTree)).string();
    std::unique_ptr<Menu> top = LoadMenuFile(path);
    ASSERT_TRUE(top);
    EXPECT_TRUE(top->saved.empty()) << "read closed";

    // The top menu's line is "A 1 1 2 80 3 3": level, left, top, width, height and number of
    // items. The inner corner lies one cell inside the frame, so left 1 and top 2 become 2 and 3.
    EXPECT_EQ(top->level, 1);
    EXPECT_EQ(top->innerLeft, 2);
    EXPECT_EQ(top->innerTop, 3);
    EXPECT_EQ(top->width, 80);
    EXPECT_EQ(top->height, 3);
    EXPECT_EQ(top->selected, 1);
    EXPECT_FALSE(top->submenuOpen);
    EXPECT_EQ(top->parent, nullptr);
    ASSERT_EQ(top->itemCount(), 3);

    // Read from "B 16 2 1 0 5 Alpha" and the help line below it. Items are numbered from 1 by
    // item().
    const MenuItem& alpha = top->item(1);
    EXPECT_EQ(alpha.code, 16);
    EXPECT_EQ(alpha.position, 2);
    EXPECT_EQ(alpha.hotIndex, 1);
    EXPECT_EQ(alpha.inactive, 0);
    EXPECT_EQ(alpha.barWidth, 5);
    EXPECT_EQ(alpha.text, "Alpha");
    EXPECT_EQ(alpha.helpFile, "ALPHA.HLP");
    EXPECT_FALSE(alpha.submenu);
    EXPECT_FALSE(alpha.pickList);

    const MenuItem& beta = top->item(2);
    ASSERT_TRUE(beta.submenu);
    const Menu& sub = *beta.submenu;
    // The parent is a plain pointer back to the menu whose item owns this one, so it is valid only
    // while the top menu lives.
    EXPECT_EQ(sub.parent, top.get());
    EXPECT_EQ(sub.level, 2);
    EXPECT_EQ(sub.innerLeft, 21);
    EXPECT_EQ(sub.innerTop, 6);
    ASSERT_EQ(sub.itemCount(), 2);

    const MenuItem& pumps = sub.item(1);
    EXPECT_EQ(pumps.code, 3);
    EXPECT_EQ(pumps.text, "Pumps   ") << "padding blanks are kept";
    // An item line may be indented, but the blanks in front of a help name become part of the
    // name.
    EXPECT_EQ(pumps.helpFile, "  PUMPS.HLP") << "the help line is taken as it stands";
    ASSERT_TRUE(pumps.pickList);
    const PickList& list = *pumps.pickList;
    // The box of a pick list is stored as given, without the shift by one that a menu's corner
    // gets.
    EXPECT_EQ(list.left, 10);
    EXPECT_EQ(list.top, 5);
    EXPECT_EQ(list.right, 60);
    EXPECT_EQ(list.bottom, 12);
    EXPECT_EQ(list.selected, 1);
    ASSERT_EQ(list.itemCount(), 2);
    // An entry of a pick list has no leading letter and no position, so its line holds four
    // numbers and the text. Unlike item(), the items vector counts from 0.
    EXPECT_EQ(list.items[0].code, 0);
    EXPECT_EQ(list.items[0].text, "Name  ");
    EXPECT_EQ(list.items[0].barWidth, 6);
    EXPECT_EQ(list.items[1].code, 1);
    EXPECT_EQ(list.items[1].inactive, 1);
    EXPECT_EQ(list.items[1].text, "X (ft)");
    EXPECT_EQ(list.items[1].helpFile, "X.HLP");

    const MenuItem& deep = sub.item(2);
    EXPECT_EQ(deep.code, 1);
    EXPECT_FALSE(deep.pickList) << "a code-1 Z item has a submenu, not a pick list";
    ASSERT_TRUE(deep.submenu);
    EXPECT_EQ(deep.submenu->parent, &sub);
    EXPECT_EQ(deep.submenu->level, 3);
    ASSERT_EQ(deep.submenu->itemCount(), 1);
    EXPECT_EQ(deep.submenu->item(1).code, 24);

    // Item G follows the whole level-3 menu in the file. Finding it here shows that the reader
    // returns to the top menu once the nested ones have their full number of items.
    const MenuItem& quit = top->item(3);
    EXPECT_EQ(quit.code, 0);
    EXPECT_EQ(quit.text, "Quit");
    EXPECT_EQ(quit.helpFile, "QUIT.HLP");
  }
}

TEST(MenuFile, CutsTextsAndKeepsNumbersModulo256) {
  test::TempDir dir;
  const std::string text70(70, 't');
  const auto path = dir.write("m.MNI",
                              "heading\n"
                              "A 257 -1 300 80 3 1\n"
                              "B 300 -1 256 511 1000 " +
                                  text70 +
                                  "\n"
                                  "A-VERY-LONG-HELP-NAME.HLP\n")
                        .string();
  std::unique_ptr<Menu> top = LoadMenuFile(path);
  ASSERT_TRUE(top);
  // The file says 257, which is 1 modulo 256. The reduction comes before the check of the level,
  // or this menu would be refused.
  EXPECT_EQ(top->level, 1);
  EXPECT_EQ(top->innerLeft, 0) << "-1 is 255, and 255 + 1 wraps to 0";
  // 300 modulo 256 is 44, and the step inside the frame makes it 45.
  EXPECT_EQ(top->innerTop, 45);
  const MenuItem& item = top->item(1);
  EXPECT_EQ(item.code, 44);
  EXPECT_EQ(item.position, 255);
  EXPECT_EQ(item.hotIndex, 0);
  EXPECT_EQ(item.inactive, 255);
  // 1000 is 3 * 256 + 232.
  EXPECT_EQ(item.barWidth, 232);
  EXPECT_EQ(item.text, std::string(60, 't'));
  // The help name is cut after 12 characters, the text above after 60.
  EXPECT_EQ(item.helpFile, "A-VERY-LONG-");
}

TEST(MenuFile, ItemWithoutTextAndALaterTopMenuReplacingTheFirst) {
  test::TempDir dir;
  const auto path = dir.write("m.MNI",
                              "h\n"
                              "A 1 1 2 80 3 1\n"
                              "B 16 1 0 0 0\n"
                              "FIRST.HLP\n"
                              "A 1 1 2 80 3 1\n"
                              "B 30 1 1 0 4 Help\n"
                              "SECOND.HLP\n")
                        .string();
  // The first item ends after its numbers, with no text at all. The reader must still take
  // FIRST.HLP as its help line, or it would lose its place before the second top menu.
  std::unique_ptr<Menu> top = LoadMenuFile(path);
  ASSERT_TRUE(top);
  ASSERT_EQ(top->itemCount(), 1);
  EXPECT_EQ(top->item(1).code, 30);
  EXPECT_EQ(top->item(1).helpFile, "SECOND.HLP");
}

TEST(MenuFile, MissingFileIsNoMenu) {
  test::TempDir dir;
  EXPECT_EQ(LoadMenuFile((dir.path() / "kelo.MNI").string()), nullptr);
}

// Each case names the place where reading stopped. A bad number is reported at its first
// character, a value out of range just after the line's last number (column 15 of a line of 14
// characters), and a file that ends too early at the start of the line after its last.
TEST(MenuFile, MalformedFilesThrowInputError) {
  struct Case {
    const char* content;
    const char* operation;
    int errorNumber;
    const char* place;
  } cases[] = {
      {"h\nA 1 1 2 x0 3 1\n", "read integer", platform::kErrorInvalidNumericFormat, "line 2, column 9"},
      {"h\nA 1 1 2 80 3 1\nZ 3 1 1 0 4 Text\nH.HLP\n10 5 60 twelve 0 1\n", "read integer",
       platform::kErrorInvalidNumericFormat, "line 5, column 9"},
      {"h\nA 1 1 2 80 3 2\nB 16 1 1 0 4 Only\nO.HLP\n* the second item is missing\n", "read menu item",
       platform::kErrorDiskRead, "line 6, column 1"},
      {"h\nA 1 1 2 80 3 1\nB 1 1 1 0 4 Sub\nS.HLP\n", "read submenu", platform::kErrorDiskRead,
       "line 5, column 1"},
      {"just a heading\n* and a comment\n", "read menu", platform::kErrorDiskRead, "line 3, column 1"},
      // Menus the navigation cannot work with: no items, or a level outside 1 to 5.
      {"h\nA 1 1 2 80 3 0\n", "read menu", platform::kErrorRangeCheck, "line 2, column 15"},
      {"h\nA 6 1 2 80 3 1\nB 16 1 1 0 4 Item\nI.HLP\n", "read menu", platform::kErrorRangeCheck,
       "line 2, column 15"},
      // A submenu stands one level below its menu: not on the same level, not two below.
      {"h\nA 1 1 2 80 3 1\nB 1 1 1 0 4 Sub\nS.HLP\nC 2 1 2 20 3 1\nD 1 1 1 0 4 Sub\nS.HLP\nE 2 1 2 20 3 1\n",
       "read menu", platform::kErrorRangeCheck, "line 8, column 15"},
      {"h\nA 1 1 2 80 3 1\nB 1 1 1 0 4 Sub\nS.HLP\nC 3 1 2 20 3 1\n", "read menu", platform::kErrorRangeCheck,
       "line 5, column 15"},
  };
  for (const Case& c : cases) {
    test::TempDir dir;
    const auto path = dir.write("bad.MNI", c.content).string();
    try {
      LoadMenuFile(path);
      // Reached only if nothing was thrown. It records the failure and lets the remaining cases
      // run.
      ADD_FAILURE() << "no InputError for " << c.content;
    } catch (const platform::InputError& e) {
      EXPECT_EQ(e.file, path);
      EXPECT_EQ(e.operation, c.operation) << c.content;
      EXPECT_EQ(e.errorNumber, c.errorNumber) << c.content;
      EXPECT_EQ(e.place, c.place) << c.content;
    }
  }
}

// A chain of submenus, each the first item's, at the given levels.
std::string Chain(const std::vector<int>& levels) {
  // Each level adds a menu whose single item has code 1, so the next menu in the text becomes its
  // submenu. A last menu, one level below the final entry, holds an ordinary item and closes the
  // chain: {1, 2} gives menus at levels 1, 2 and 3. The list must not be empty, because back() is
  // used.
  std::string text = "h\n";
  for (int level : levels) text += "A " + std::to_string(level) + " 1 2 20 3 1\nB 1 1 1 0 4 Sub\nS.HLP\n";
  return text + "A " + std::to_string(levels.back() + 1) + " 1 2 20 3 1\nB 16 1 1 0 4 End\nE.HLP\n";
}

TEST(MenuFile, MenusNestFiveLevelsDeepAndNoDeeper) {
  test::TempDir dir;
  // Four levels and the closing menu make five, the deepest tree that is accepted.
  std::unique_ptr<Menu> top = LoadMenuFile(dir.write("ok.MNI", Chain({1, 2, 3, 4})).string());
  ASSERT_TRUE(top);
  const Menu* menu = top.get();
  for (int level = 2; level <= kMenuLevels; ++level) {
    menu = menu->item(1).submenu.get();
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->level, level);
  }
  EXPECT_FALSE(menu->item(1).submenu);

  // A sixth level, and a file of 70,000 nested submenus that all claim
  // level 2 (the reader used to recurse once a submenu and ran out of stack).
  for (const std::string& content : {Chain({1, 2, 3, 4, 5}), Chain(std::vector<int>(70000, 2))}) {
    const auto path = dir.write("deep.MNI", content).string();
    try {
      LoadMenuFile(path);
      ADD_FAILURE() << "no InputError";
    } catch (const platform::InputError& e) {
      EXPECT_EQ(e.operation, "read menu");
      EXPECT_EQ(e.errorNumber, platform::kErrorRangeCheck);
    }
  }
}

// What is there but is no menu file to read (a named pipe, a directory, a
// file far larger than any menu file) is refused with an input error at
// once, not waited on, read without end or taken for a missing file.
TEST(MenuFile, WhatIsNoFileToReadIsAnInputError) {
  test::TempDir dir;
  ASSERT_EQ(mkfifo((dir.path() / "pipe.MNI").c_str(), 0644), 0);
  std::filesystem::create_directory(dir.path() / "folder.MNI");
  // Five MiB of blanks after the heading. Blank text is otherwise skipped, so it is the size that
  // has to be refused.
  dir.write("large.MNI", "Heading\n" + std::string(std::size_t{5} << 20, ' '));
  alarm(10);  // a blocking open would wait here for good
  for (const char* name : {"pipe.MNI", "folder.MNI", "large.MNI"}) {
    SCOPED_TRACE(name);
    EXPECT_THROW(LoadMenuFile((dir.path() / name).string()), platform::InputError);
  }
  // Cancels the pending alarm. Left running, its signal would end the whole test process during a
  // later test.
  alarm(0);
  EXPECT_EQ(LoadMenuFile((dir.path() / "absent.MNI").string()), nullptr);
}

TEST(MenuFile, FindMenuFileLooksInTheCurrentDirectoryRegardlessOfCase) {
  test::TempDir dir;
  // FindMenuFile takes no path, so the test relies on the temporary directory being the current
  // one while it exists.
  dir.write("KELO.mni", "x");
  std::optional<std::string> found = FindMenuFile();
  ASSERT_TRUE(found);
  EXPECT_EQ(*found, "./KELO.mni");
  // Both spellings must exist side by side, which needs a file system that tells upper from lower
  // case.
  dir.write("kelo.MNI", "x");
  EXPECT_EQ(FindMenuFile(), "./kelo.MNI") << "the exact name comes first";
}

}  // namespace
}  // namespace kelo
