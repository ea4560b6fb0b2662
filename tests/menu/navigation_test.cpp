// Moving through a small menu tree and running its pick list, on the virtual
// console, with the keys routed by the main loop's own routing.
#include <gtest/gtest.h>

#include <array>
#include <cctype>
#include <map>
#include <ostream>
#include <memory>
#include <string>
#include <vector>

#include "menu/menu_file.h"
#include "menu/navigation.h"
#include "platform/keys.h"
#include "platform/system.h"
#include "platform/virtual_console.h"
#include "screen/screen.h"
#include "support/test_support.h"

namespace kelo {
namespace {

using platform::VirtualConsole;

// The bar: File (a pull-down whose first and last items are inactive, with a
// third-level menu on More), Help (no pull-down), Gone (inactive, no
// pull-down) and Run (a pull-down with the Form pick list, whose second line
// is inactive). No help file exists.
constexpr const char* kMenuFile =
    "Navigation test menu\r\n"
    "A 1 1 2 60 3 4\r\n"
    "A 1 1 1 0 4 File\r\n"
    "none.hlp\r\n"
    "B 2 2 4 12 7 5\r\n"
    "A 10 0 1 1 6 Old   \r\n"
    "none.hlp\r\n"
    "A 11 1 1 0 6 New   \r\n"
    "none.hlp\r\n"
    "A 12 2 1 0 6 Save  \r\n"
    "none.hlp\r\n"
    "A 1 3 1 0 6 More  \r\n"
    "none.hlp\r\n"
    "C 3 14 7 12 4 2\r\n"
    "A 20 0 1 0 6 One   \r\n"
    "none.hlp\r\n"
    "A 21 1 1 0 6 Two   \r\n"
    "none.hlp\r\n"
    "A 14 4 1 1 6 Zap   \r\n"
    "none.hlp\r\n"
    "A 30 7 1 0 4 Help\r\n"
    "none.hlp\r\n"
    "A 31 13 1 1 4 Gone\r\n"
    "none.hlp\r\n"
    "A 1 27 1 0 4 Run \r\n"
    "none.hlp\r\n"
    "B 2 28 4 12 4 2\r\n"
    "Z 3 0 1 0 6 Form  \r\n"
    "none.hlp\r\n"
    "30 10 60 16 0 4\r\n"
    "0 1 0 6 Name  \r\n"
    "none.hlp\r\n"
    "1 1 1 6 Skip  \r\n"
    "none.hlp\r\n"
    "2 1 0 6 Xpos  \r\n"
    "none.hlp\r\n"
    "3 1 0 6 Ypos  \r\n"
    "none.hlp\r\n"
    "A 16 1 1 0 6 Go    \r\n"
    "none.hlp\r\n";

using enum Key;
constexpr Key Esc = Escape;
constexpr Key Char(char c) { return CharKey(c); }

struct Case {
  const char* name;
  const char* start;  // "bar": the keys go to the menus; "pick": to the Form pick list
  std::vector<Key> keys;
  const char* current;  // the menu that has the keyboard afterwards (menu cases)
  int selected;         // its selected item, or the pick list's selected line
  int barSelected;
  bool barMark;
  int tones;
  int result;  // the code of a hot item found, or what the pick list returned; -1: none
  Key hotKey = None;  // the hot key handed on, if any
};

const Case kCases[] = {
    // Movement in a pull-down; Enter on File opens it as code 1 does.
    {"item 1 selected after loading though inactive", "bar", {Enter}, "file", 1, 1, false, 0, -1},
    {"Home skips an inactive first item", "bar", {Enter, Home}, "file", 2, 1, false, 0, -1},
    {"End skips an inactive last item", "bar", {Enter, End}, "file", 4, 1, false, 0, -1},
    {"Down wraps to the first active item", "bar", {Enter, End, Down}, "file", 2, 1, false, 0, -1},
    {"Up wraps to the last active item", "bar", {Enter, Home, Up}, "file", 4, 1, false, 0, -1},
    {"PgUp and PgDn beep", "bar", {Enter, Down, PgUp, PgDn}, "file", 2, 1, false, 2, -1},
    {"Left and Right beep in a third-level menu", "bar", {Enter, End, Enter, Right, Left}, "deep", 1, 1, false, 2, -1},
    {"lower-case hot character selects an inactive item", "bar", {Enter, Char('z')}, "file", 5, 1, false, 0, 14},
    {"F1 with the help file missing leaves the menu", "bar", {Enter, Down, F1, Char('x')}, "file", 2, 1, false, 0,
     -1},
    // The bar.
    {"Up and Down beep in the bar", "bar", {Up, Down}, "bar", 1, 1, false, 2, -1},
    {"Right in the bar skips an inactive item", "bar", {Right, Right}, "bar", 4, 4, false, 0, -1},
    {"Left in the bar wraps", "bar", {Left, Left}, "bar", 2, 2, false, 0, -1},
    {"Esc in the bar beeps", "bar", {Esc}, "bar", 1, 1, false, 1, -1},
    {"a character no item has beeps", "bar", {Char('q')}, "bar", 1, 1, false, 1, -1},
    {"Enter dispatches the selected item", "bar", {Enter, Down, Down, Enter}, "file", 3, 1, false, 0, 12},
    {"F7 goes to the hot keys", "bar", {Enter, F7}, "file", 1, 1, false, 0, -1, F7},
    // Side steps from a pull-down.
    {"side step from the last bar item to the first", "bar", {Left, Enter, Right}, "file", 1, 1, true, 0, -1},
    {"side step from the first bar item to the last", "bar", {Enter, Left}, "run", 1, 4, true, 0, -1},
    {"side step onto an item without a pull-down", "bar", {Enter, Right}, "bar", 2, 2, true, 0, -1},
    {"side step onto an inactive item", "bar", {Left, Enter, Left}, "bar", 3, 3, true, 0, -1},
    // The bar with its mark set opens the pull-down of every item it moves to.
    {"marked bar: Right skips the inactive item and opens", "bar", {Enter, Right, Right}, "run", 1, 4, true, 0, -1},
    {"marked bar: Left opens", "bar", {Enter, Right, Left}, "file", 1, 1, true, 0, -1},
    {"marked bar: other keys do nothing, silently", "bar", {Enter, Right, Down, Home, PgUp}, "bar", 2, 2, true, 0,
     -1},
    {"marked bar: F1 with the help file missing", "bar", {Enter, Right, F1, Enter}, "bar", 2, 2, true, 0, -1},
    {"Esc clears the mark", "bar", {Enter, Right, Right, Esc, Right}, "bar", 1, 1, false, 0, -1},
    // The pick list.
    {"pick list: Esc gives 100", "pick", {Esc}, nullptr, 1, 1, false, 0, 100},
    {"pick list: Enter gives the line's code", "pick", {Down, Enter}, nullptr, 3, 1, false, 0, 2},
    {"pick list: Up wraps", "pick", {Up, Enter}, nullptr, 4, 1, false, 0, 3},
    {"pick list: Left and Right beep", "pick", {Left, Right, Enter}, nullptr, 1, 1, false, 2, 0},
    {"pick list: hot character of an inactive line", "pick", {Char('s')}, nullptr, 2, 1, false, 0, 1},
    {"pick list: End then Home", "pick", {End, Home, Enter}, nullptr, 1, 1, false, 0, 0},
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// Equal pages, or the first row where they differ.
::testing::AssertionResult SamePage(const std::array<platform::Cell, platform::kScreenCells>& actual,
                                    const std::array<platform::Cell, platform::kScreenCells>& expected) {
  for (std::size_t i = 0; i < actual.size(); ++i) {
    if (actual[i].ch != expected[i].ch || actual[i].attr != expected[i].attr) {
      return ::testing::AssertionFailure() << "row " << i / platform::kScreenColumns + 1 << ", column "
                                           << i % platform::kScreenColumns + 1 << " differs";
    }
  }
  return ::testing::AssertionSuccess();
}

class NavigationTest : public ::testing::TestWithParam<Case> {
 protected:
  void SetUp() override {
    platform::InstallConsole(vc);
    SetUpDisplay();
    tree = LoadMenuFile(dir.write("nav.mni", kMenuFile).string());
    ASSERT_TRUE(tree);
    bar = tree.get();
    menus = {{"bar", bar},
             {"file", bar->item(1).submenu.get()},
             {"deep", bar->item(1).submenu->item(4).submenu.get()},
             {"run", bar->item(4).submenu.get()}};
    blank = vc.page().cells;
    OpenMenu(bar);
    current = bar;
  }

  void Script(const std::vector<Key>& keys) {
    for (Key key : keys) vc.key(key);
  }

  // The keys through the main loop's routing. The dispatcher opens the
  // submenu of a code-1 item and records any other code; a hot key is
  // recorded too. F1 must leave the screen as it was, after the help box has
  // taken its key.
  void RunMenuKeys() {
    const MenuCommands commands{
        [this](ActionCode code, Menu*& menu) {
          if (code == 1) {
            menu = menu->selectedItem().submenu.get();
            OpenMenu(menu);
          } else {
            result = code;
          }
        },
        [this](Key key, Menu*&) { hotKeys.push_back(key); }};
    while (vc.pendingKeys() > 0) {
      Key key = ReadKey();
      if (key == F1) {
        auto cells = vc.page().cells;
        std::size_t pending = vc.pendingKeys();
        MenuLoopKey(key, current, commands, dir.path().string());
        EXPECT_EQ(vc.pendingKeys(), pending - 1) << "the help box waits for a key";
        EXPECT_TRUE(SamePage(vc.page().cells, cells));
      } else {
        MenuLoopKey(key, current, commands, dir.path().string());
      }
    }
  }

  // The blank before an item's text: in the bar colour when selected, dark
  // grey when inactive, the menu colour otherwise.
  void ExpectItemsDrawn(const Menu& menu) {
    bool horizontal = menu.level == 1;
    for (int i = 1; i <= menu.itemCount(); ++i) {
      const MenuItem& item = menu.item(i);
      int row = horizontal ? menu.innerTop : menu.innerTop + item.position;
      int column = horizontal ? menu.innerLeft + item.position - 1 : menu.innerLeft;
      std::uint8_t attr = i == menu.selected ? SchemeInUse()[MenuBarColor]
                                             : (item.inactive ? kInactiveAttr : SchemeInUse()[MenuColor]);
      EXPECT_EQ(vc.attrAt(row, column), attr) << item.text;
      EXPECT_EQ(vc.text(row, column + 1, 4), item.text.substr(0, 4));
    }
  }

  VirtualConsole vc;
  test::TempDir dir;
  std::unique_ptr<Menu> tree;
  Menu* bar = nullptr;
  Menu* current = nullptr;
  std::map<std::string, Menu*> menus;
  std::array<platform::Cell, platform::kScreenCells> blank;
  int result = -1;
  std::vector<Key> hotKeys;
};

TEST_P(NavigationTest, Keys) {
  const Case& c = GetParam();
  Script(c.keys);
  if (std::string(c.start) == "pick") {
    PickList& list = *menus["run"]->item(1).pickList;
    auto cells = vc.page().cells;
    SavedWindow saved;
    OpenPickList(list, " Form ", saved);
    result = RunPickList(list, dir.path().string());
    EXPECT_EQ(vc.text(10 + 1 + list.items[static_cast<std::size_t>(list.selected - 1)].code, 32, 4),
              list.items[static_cast<std::size_t>(list.selected - 1)].text.substr(0, 4));
    EXPECT_EQ(vc.attrAt(10 + 1 + list.items[static_cast<std::size_t>(list.selected - 1)].code, 31),
              SchemeInUse()[MenuBarColor]);
    CloseWindow(saved);
    EXPECT_TRUE(SamePage(vc.page().cells, cells));
    EXPECT_EQ(list.selected, c.selected);
  } else {
    RunMenuKeys();
    ASSERT_EQ(current, menus[c.current]);
    EXPECT_EQ(current->selected, c.selected);
    // Every menu of the chain down to the current one is on the screen, and
    // no other menu.
    for (const auto& [name, menu] : menus) {
      bool inChain = false;
      for (const Menu* m = current; m != nullptr; m = m->parent) inChain = inChain || m == menu;
      EXPECT_EQ(vc.text(menu->innerTop, menu->innerLeft - 1, 1), inChain ? "\xB3" : " ") << name;
      if (inChain) ExpectItemsDrawn(*menu);
    }
  }
  EXPECT_EQ(vc.pendingKeys(), 0u);
  EXPECT_EQ(bar->selected, c.barSelected);
  EXPECT_EQ(bar->submenuOpen, c.barMark);
  EXPECT_EQ(vc.errorTones(), c.tones);
  EXPECT_EQ(result, c.result);
  EXPECT_EQ(hotKeys, c.hotKey == None ? std::vector<Key>{} : std::vector<Key>{c.hotKey});

  // Closing all menus puts back the empty screen.
  CloseAllMenus(bar, current);
  EXPECT_EQ(current, nullptr);
  EXPECT_TRUE(SamePage(vc.page().cells, blank));
  for (const auto& [name, menu] : menus) EXPECT_TRUE(menu->saved.empty()) << name;
}

INSTANTIATE_TEST_SUITE_P(Cases, NavigationTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& param) {
                           std::string name;
                           for (const char* p = param.param.name; *p != '\0'; ++p) {
                             name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                           }
                           return name;
                         });

}  // namespace
}  // namespace kelo
