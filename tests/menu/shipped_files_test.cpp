// The menu file and help files that ship in data/.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "menu/menu_file.h"
#include "platform/text_reader.h"

namespace kelo {
namespace {

// The path comes from a macro that the build has to define as a string literal, so these tests
// read the data directory it names.
const std::string kDataDir = KELO_DATA_SOURCE_DIR;

// Edges are screen columns and rows counted from 1, and all four belong to the box, so a width is
// right - left + 1.
struct Rect {
  int left, top, right, bottom;  // frame included
};

// Because the edges are inclusive, boxes that share a single column or row overlap: one ending at
// column 48 meets one starting at 48, but not one starting at 49.
bool Overlaps(const Rect& a, const Rect& b) {
  return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

// Menus must stay clear of these two areas. A box that reaches column 50 or beyond, for instance,
// has to end at row 13 or above, since the second area starts at row 14.
constexpr Rect kStatusPanel{1, 19, 48, 25};
constexpr Rect kHotKeyBox{50, 14, 80, 25};

// The inner corner lies one cell inside the frame, while width and height count the frame. With
// innerLeft 2 and width 60 the box runs from column 1 to 2 + 60 - 2 = 60.
Rect BoxOf(const Menu& m) { return {m.innerLeft - 1, m.innerTop - 1, m.innerLeft + m.width - 2, m.innerTop + m.height - 2}; }

// Each test gets a freshly loaded tree. The fatal assertion in SetUp keeps a test body from
// running when loading fails, so the bodies dereference top_ without a check.
class ShippedMenu : public ::testing::Test {
 protected:
  void SetUp() override {
    top_ = LoadMenuFile(kDataDir + "/" + kMenuFileName);
    ASSERT_TRUE(top_) << "data/kelo.MNI missing";
  }
  // Visits a menu before its submenus, depth first. A fatal assertion inside the callback returns
  // from that one call only, and the walk goes on with the next menu.
  void ForEachMenu(const std::function<void(const Menu&)>& f) const {
    // A std::function is used because a lambda cannot call itself by name; capturing by reference
    // lets the body reach walk itself.
    std::function<void(const Menu&)> walk = [&](const Menu& m) {
      f(m);
      for (const MenuItem& item : m.items)
        if (item.submenu) walk(*item.submenu);
    };
    walk(*top_);
  }
  std::unique_ptr<Menu> top_;
};

// The text must be padded to the bar, and the hot character must be a
// character of it, unique in upper case within its menu or list.
template <typename Entry>
void ExpectTextsAndHotCharacters(const std::vector<Entry>& entries, const std::string& where) {
  // The set lives for one call, so the same hot character may appear in two different menus but
  // not twice in one.
  std::set<char> hot;
  for (const Entry& e : entries) {
    EXPECT_EQ(e.text.size(), static_cast<std::size_t>(e.barWidth)) << where << ": \"" << e.text << "\" not padded to its bar";
    // hotIndex counts from 1. Both bounds are fatal because the lookup below would otherwise read
    // outside the text.
    ASSERT_GE(e.hotIndex, 1) << where << ": " << e.text;
    ASSERT_LE(e.hotIndex, e.text.size()) << where << ": " << e.text;
    // The cast to unsigned char is needed since toupper is undefined for negative values other
    // than EOF. Upper case makes "f" and "F" collide.
    const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(e.text[e.hotIndex - 1u])));
    EXPECT_NE(c, ' ') << where << ": " << e.text;
    EXPECT_TRUE(hot.insert(c).second) << where << ": hot character " << c << " twice";
    EXPECT_EQ(e.inactive, 0) << where << ": " << e.text;
  }
}

// The sets are compared for equality, so both a missing code and an extra one fail. A code used by
// several items counts once.
TEST_F(ShippedMenu, ReachesEveryActionAndOnlyKnownOnes) {
  const std::set<int> required = {0,  1,  2,  3,  5,  6,  7,  8,  9,  12, 13, 16, 17, 18, 19, 20,
                                  23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 40, 41, 43, 50};
  std::set<int> found;
  ForEachMenu([&](const Menu& m) {
    for (const MenuItem& item : m.items) {
      found.insert(item.code);
      // Code 1 and a submenu must go together: an item with one but not the other fails.
      EXPECT_EQ(item.code == 1, item.submenu != nullptr) << item.text;
    }
  });
  EXPECT_EQ(found, required);
}

TEST_F(ShippedMenu, TreeLevelsAndParents) {
  EXPECT_EQ(top_->level, 1);
  EXPECT_EQ(top_->parent, nullptr);
  ForEachMenu([&](const Menu& m) {
    EXPECT_GE(m.level, 1);
    EXPECT_LE(m.level, kMenuLevels);
    EXPECT_GE(m.itemCount(), 1);
    for (const MenuItem& item : m.items) {
      if (!item.submenu) continue;
      // The walk passes the menus of the tree itself, not copies, so the parent pointer can be
      // compared with the address of m.
      EXPECT_EQ(item.submenu->parent, &m);
      EXPECT_EQ(item.submenu->level, m.level + 1) << item.text;
    }
  });
}

TEST_F(ShippedMenu, BoxesBarsAndHotCharacters) {
  const Rect bar = BoxOf(*top_);
  EXPECT_EQ(bar.top, 2) << "the bar sits right under the title bar";
  ForEachMenu([&](const Menu& m) {
    const Rect box = BoxOf(m);
    const std::string where = "menu at column " + std::to_string(box.left) + ", row " + std::to_string(box.top);
    EXPECT_GE(box.left, 1) << where;
    EXPECT_GE(box.top, 2) << where;
    EXPECT_LE(box.right, 80) << where;
    EXPECT_LE(box.bottom, 25) << where;
    EXPECT_FALSE(Overlaps(box, kStatusPanel)) << where;
    EXPECT_FALSE(Overlaps(box, kHotKeyBox)) << where;
    if (m.level == 2) {
      // Both edges are the same screen row, so the pull-down's frame is drawn over the bar's
      // bottom line.
      EXPECT_EQ(box.top, bar.bottom) << where << ": a pull-down's top line joins the bar";
    }
    const bool horizontal = kMenuLevelStyles[m.level - 1u].orientation == Orientation::Horizontal;
    const int insideRight = box.right - 1, insideBottom = box.bottom - 1;
    std::set<int> rowsUsed;
    // Column where the previous item's bar ends, its closing blank included. Items must therefore
    // be listed from left to right.
    int previousEnd = 0;
    for (const MenuItem& item : m.items) {
      if (horizontal) {
        // The text has a blank on each side. With innerLeft 2, position 1 and barWidth 4 the text
        // fills columns 3 to 6 and the bar 2 to 7, so the next text can start at column 9 at the
        // earliest.
        const int text = m.innerLeft + item.position;
        EXPECT_GE(item.position, 1) << where << ": " << item.text;
        EXPECT_LE(text + item.barWidth, insideRight) << where << ": " << item.text;
        EXPECT_GT(text - 1, previousEnd) << where << ": " << item.text << " overlaps the item before it";
        previousEnd = text + item.barWidth;
      } else {
        // In a vertical menu position counts from 0 at innerTop; rows may be left empty, but not
        // shared.
        EXPECT_LE(m.innerTop + item.position, insideBottom) << where << ": " << item.text;
        // The opening blank stands at innerLeft, the text starts one column later, and the closing
        // blank must still fall inside the frame.
        EXPECT_LE(m.innerLeft + 1 + item.barWidth, insideRight) << where << ": " << item.text;
        EXPECT_TRUE(rowsUsed.insert(item.position).second) << where << ": two items on one row";
      }
    }
    ExpectTextsAndHotCharacters(m.items, where);
  });
}

// The editors' field numbers, the column where each editor writes its
// values and the widest value it writes there.
struct EditorForm {
  // The action code of the menu item whose pick list is checked against this row.
  int code;
  // The list must have exactly this many lines, coded 0 to lines - 1.
  int lines;
  // Counted from 1 at the first column inside the window's frame, not from the screen's edge.
  int valueColumn;
  int valueWidth;
};
// Codes must not repeat here: the lookup keeps the last match, and every row expects its code
// exactly once in the tree.
constexpr EditorForm kForms[] = {
    {3, 5, 40, 11},  // pumping wells: name, X, Y, discharge, days before; -9999999.90
    {8, 3, 40, 11},  // observation wells: name, X, Y
    {9, 7, 49, 11},  // grid: cells X, cells Y, spacings, first cell, delete; -1000000.00
    {5, 3, 27, 20},  // time steps: count, days, minutes (20 wide)
    {6, 2, 30, 17},  // confined: transmissivity up to 1000000000.000000
    {7, 3, 40, 17},  // unconfined: conductivity up to 100000000.0000000, Sy, thickness
};

TEST_F(ShippedMenu, EditorPickListsFitTheirFields) {
  std::map<int, int> seen;
  ForEachMenu([&](const Menu& m) {
    for (const MenuItem& item : m.items) {
      const EditorForm* form = nullptr;
      for (const EditorForm& f : kForms)
        if (f.code == item.code) form = &f;
      if (!form) {
        // An item whose code has no row above may not carry a pick list.
        EXPECT_FALSE(item.pickList) << item.text;
        continue;
      }
      ++seen[item.code];
      ASSERT_TRUE(item.pickList) << item.text;
      const PickList& list = *item.pickList;
      const std::string where = "pick list of \"" + item.text + "\"";
      EXPECT_GE(list.left, 1);
      EXPECT_LE(list.right, 80);
      EXPECT_GE(list.top, 1);
      EXPECT_LE(list.bottom, 25);
      const int insideWidth = list.right - list.left - 1, insideHeight = list.bottom - list.top - 1;
      // The last column of the widest value is valueColumn + valueWidth - 1: for code 3 that is 40
      // + 11 - 1 = 50 columns inside the frame.
      EXPECT_GE(insideWidth, form->valueColumn + form->valueWidth - 1) << where;
      EXPECT_GE(insideHeight, form->lines) << where;
      std::set<int> codes;
      for (const PickListItem& line : list.items) {
        codes.insert(line.code);
        // The bar's closing blank (window column 2 + barWidth) stays left of the values.
        EXPECT_LT(2 + line.barWidth, form->valueColumn - 1) << where << ": " << line.text;
      }
      std::set<int> expected;
      for (int c = 0; c < form->lines; ++c) expected.insert(c);
      EXPECT_EQ(codes, expected) << where;
      // The set hides duplicates: codes 0, 1, 2, 2 would pass the comparison above for three
      // lines, but the count of 4 fails here.
      EXPECT_EQ(list.itemCount(), form->lines) << where;
      ExpectTextsAndHotCharacters(list.items, where);
    }
  });
  // Indexing the map yields 0 for a code that was never met, so a missing editor item fails as
  // well as a doubled one.
  for (const EditorForm& f : kForms) EXPECT_EQ(seen[f.code], 1) << "code " << f.code;
}

// The help files named by the menu file, and the three the program names.
std::set<std::string> HelpNames(const Menu& top) {
  std::set<std::string> names = {"Kl-Menu.Hlp", "KL-EDIT.HLP", "KL-EDITO.HLP"};
  std::function<void(const Menu&)> walk = [&](const Menu& m) {
    for (const MenuItem& item : m.items) {
      names.insert(item.helpFile);
      if (item.pickList)
        for (const PickListItem& line : item.pickList->items) names.insert(line.helpFile);
      if (item.submenu) walk(*item.submenu);
    }
  };
  walk(top);
  return names;
}

TEST_F(ShippedMenu, HelpFilesArePresentAndWellFormed) {
  const std::set<std::string> names = HelpNames(*top_);
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    // Names must fit the 8.3 form: "KL-EDITO.HLP" has its dot at index 8 and 12 characters, just
    // at the limits. The check for npos comes before the arithmetic on dot.
    const std::size_t dot = name.find('.');
    EXPECT_LE(name.size(), 12u);
    ASSERT_NE(dot, std::string::npos);
    EXPECT_LE(dot, 8u);
    EXPECT_LE(name.size() - dot - 1, 3u);
    platform::TextReader r;
    ASSERT_TRUE(r.open(kDataDir + "/" + name)) << "missing";
    // The numbers are read in the order left, top, right, bottom; declarators in one declaration
    // are evaluated from left to right, so the order is fixed.
    const int left = static_cast<int>(r.readInteger()), top = static_cast<int>(r.readInteger());
    const int right = static_cast<int>(r.readInteger()), bottom = static_cast<int>(r.readInteger());
    const std::string title = r.readLine(80) + " ";
    EXPECT_GE(left, 1);
    EXPECT_GE(top, 1);
    EXPECT_LE(right, 80);
    EXPECT_LE(bottom, 25);
    // One row inside the frame is not counted as page text: with top 5 and bottom 8, rows 6 and 7
    // lie inside but the page holds 8 - 5 - 2 = 1 line.
    EXPECT_GE(bottom - top - 2, 1) << "a page holds at least one line";
    // Three characters are the leading blank, at least one of the title's own, and the blank
    // appended above.
    EXPECT_GE(title.size(), 3u);
    EXPECT_EQ(title.front(), ' ');
    EXPECT_LE(static_cast<int>(title.size()), right - left - 1) << "title fits the top frame line";
    int lines = 0;
    while (!r.atEnd()) {
      const int lineNumber = r.line();
      const std::string text = r.readLine(200);
      ++lines;
      EXPECT_LE(static_cast<int>(text.size()), right - left - 1) << "line " << lineNumber;
      // Tabs and other control characters fail, and so do bytes above 126, whether char is signed
      // or not.
      for (char c : text) EXPECT_TRUE(c >= 32 && c < 127) << "line " << lineNumber;
    }
    EXPECT_GT(lines, 0);
  }
  // And no help file is left over that nothing shows.
  for (const auto& entry : std::filesystem::directory_iterator(kDataDir)) {
    const std::string file = entry.path().filename().string();
    std::string ext = entry.path().extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::toupper(c); });
    if (ext == ".HLP") {
      // Only the extension is compared without regard to case. The full name must match the
      // spelling in the menu file or in HelpNames exactly.
      EXPECT_TRUE(names.count(file)) << file << " is named nowhere";
    }
  }
}

}  // namespace
}  // namespace kelo
