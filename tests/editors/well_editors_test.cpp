// The pumping-well and observation-well editors on their own, with the
// shipped forms: scripted keys against the list, the page, the status lines
// and the messages they show.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editors/editor_fixture.h"
#include "editors/editors.h"
#include "menu/action.h"
#include "platform/system.h"
#include "screen/screen.h"
#include "support/test_support.h"
#include "wellfield/wellfield.h"

namespace kelo {
namespace {

// The first list row on the screen, and the name column of each editor's list.
constexpr int kFirstListRow = 8;
// Both are the first column inside the list window's frame. The frame stands in column 2 for the
// pumps and in column 15 for the observation points, as the drawn screens below show.
constexpr int kPumpNameColumn = 3;
constexpr int kObservationNameColumn = 16;

// Takes off trailing blanks only, so a left-aligned number such as "2   " reads "2", while leading
// blanks stay and would show a value drawn too far right. A name of one blank becomes empty.
std::string Trimmed(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// Adds the two kinds of wells to the fixture. A test fills the list directly, runs one editor on a
// script, then reads the page through Text and AttrAt, or the records in wellField. The fill has
// to come after SetUp, which resets the well field.
class WellEditorsTest : public test::EditorTest {
 protected:
  // Writes the name and x alone: y, discharge and days keep what the slot held, which after SetUp
  // is the reset value. Slots behind the count are not touched.
  void Pumps(int count) {
    wellField.pumpingWellCount = count;
    for (int i = 1; i <= count; ++i) {
      PumpingWell& w = wellField.pumpingWell(i);
      w.name = "W" + std::to_string(i);
      w.x = i;
    }
  }
  // Leaves observationLayout as it was, so a long list made here is not marked as a grid. Tests
  // that need the Grid layout call GenerateGrid instead.
  void Points(int count) {
    wellField.observationPointCount = count;
    for (int i = 1; i <= count; ++i) {
      ObservationPoint& p = wellField.observationPoint(i);
      p.name = "P" + std::to_string(i);
      p.x = i;
    }
  }
  // False is the usual expectation in this file: the script stops while the editor is still open,
  // and the page can be read as it stood then. True needs a last Esc that closes the editor
  // itself, after those that close its fields and forms.
  bool RunPumps(std::string_view keys) { return Run(EditPumpingWells, CodeOf(Action::EditPumpingWells), keys); }
  bool RunPoints(std::string_view keys) { return Run(EditObservationWells, CodeOf(Action::EditObservationWells), keys); }

  // Reads up to the count, so a slot blanked by a delete does not appear and the result can be
  // compared with the whole expected list.
  std::vector<std::string> PumpNames() const {
    std::vector<std::string> names;
    for (int i = 1; i <= wellField.pumpingWellCount; ++i) names.push_back(wellField.pumpingWell(i).name);
    return names;
  }

  // The name on a list row, and the list row that is highlighted (0: none).
  std::string ListName(int row, int column) const { return Trimmed(Text(kFirstListRow - 1 + row, column, 10)); }
  // Finds the row by the colour of its name cell, since the text of a highlighted row is no
  // different. List rows 1 to 10 are screen rows 8 to 17.
  int HighlightRow(int column) const {
    for (int r = 1; r <= 10; ++r) {
      if (AttrAt(kFirstListRow - 1 + r, column) == SchemeInUse()[MenuHighlightCharacter]) return r;
    }
    return 0;
  }
  // The status lines' values: the current well's name, its number, the count.
  std::string StatusName() const { return Text(22, 35, 10); }
  // The fields are 4 wide because an observation list can reach 2000. StatusName above is not
  // trimmed, so a test can see letters left over from a longer name.
  std::string StatusCurrent() const { return Trimmed(Text(23, 35, 4)); }
  std::string StatusCount() const { return Trimmed(Text(24, 35, 4)); }
};

TEST_F(WellEditorsTest, ScreensOfBothEditors) {
  Pumps(3);
  for (int i = 1; i <= 3; ++i) {
    PumpingWell& w = wellField.pumpingWell(i);
    w.name = "PW" + std::to_string(i);
    // Multiplying by i gives a different text for each row: 1000.50, 2001.00 and 3001.50 here, and
    // -20.25, -40.50 and -60.75 for y. A row drawn from the wrong record would show.
    w.x = 1000.5 * i;
    w.y = -20.25 * i;
    w.discharge = 250;
    w.daysBefore = 1.5;
  }
  EXPECT_FALSE(RunPumps("<Down>"));
  EXPECT_TRUE(test::ScreenRowsAre(Shown(), 1, R"(
┌────────────────────────────Pump Well Data Editor─────────────────────────────┐
│                                                                              │
│                        Press the Appropriate Key to Edit                     │
│      A : Add a Pump         E : Edit a Pump         D : Delete a Pump        │
│      S : Search a Pump      X : XSearch a Pump      Z : Delete all Pumps     │
│------------------------------------------------------------------------------│
│┌─Well Id       X(ft)      Y(ft)          Discharge(gpm)         Time(days)──┐│
││PW1          1000.50     -20.25             250.00                 1.50     ││
││PW2          2001.00     -40.50             250.00                 1.50     ││
││PW3          3001.50     -60.75             250.00                 1.50     ││
│└────────────────────────────────────────────────────────────────────────────┘│
)"));
  EXPECT_TRUE(test::ScreenRowsAre(Shown(), 22, R"(
│               Current Well ID:  PW2                                          │
│                  Current Well:  2                                            │
│       Number of Pumping Wells:  3                                            │
└──────────────────────────────────────────────────────────────────────────────┘
)"));
  EXPECT_EQ(HighlightRow(kPumpNameColumn), 2);
  // The editor starts on the first well again at each call, so Down is needed once more to reach
  // PW2. The form then has to show the same values as that well's list row.
  EXPECT_FALSE(RunPumps("<Down>e"));
  EXPECT_TRUE(test::ScreenRowsAre(Shown(), 9, 14, 67, R"(
┌─────────Press [Esc] when finished editing──────────┐
│ Name of the well (7 characters)       PW2          │
│ X coordinate (ft)                        2001.00   │
│ Y coordinate (ft)                         -40.50   │
│ Discharge (gpm)                           250.00   │
│ Time pumped before start (days)             1.50   │
└────────────────────────────────────────────────────┘
)"));

  // Sets x to 1 and 2 and leaves y at 0, which gives the 0.00 in the first row below.
  Points(2);
  wellField.observationPoint(2).y = -40.5;
  EXPECT_FALSE(RunPoints("<Down>"));
  EXPECT_TRUE(test::ScreenRowsAre(Shown(), 1, R"(
┌─────────────────────────Observation Well Data Editor─────────────────────────┐
│                                                                              │
│                        Press the Appropriate Key to Edit                     │
│      A : Add a Well         E : Edit a Well         D : Delete a Well        │
│      S : Search a Well      X : XSearch a Well      Z : Delete all Wells     │
│------------------------------------------------------------------------------│
│             ┌──Well Id       X(ft)      Y(ft)──┐                             │
│             │P1              1.00       0.00   │                             │
│             │P2              2.00     -40.50   │                             │
│             └──────────────────────────────────┘                             │
)"));
  EXPECT_TRUE(test::ScreenRowsAre(Shown(), 22, R"(
│   Current Observation Well ID:  P2                                           │
│           Current Well Number:  2                                            │
│   Number of Observation Wells:  2                                            │
)"));
  // The observation form has three lines against the pumps' five, so its box is two rows lower,
  // from row 10 to 14. A fresh slot offers a blank name and zeros.
  EXPECT_FALSE(RunPoints("a"));
  EXPECT_TRUE(test::ScreenRowsAre(Shown(), 10, 14, 67, R"(
┌─────────Press [Esc] when finished entering─────────┐
│ Name of the well (7 characters)                    │
│ X coordinate (ft)                           0.00   │
│ Y coordinate (ft)                           0.00   │
└────────────────────────────────────────────────────┘
)"));
}

TEST_F(WellEditorsTest, ListKeysMoveThePageAndTheCurrentWell) {
  struct Case {
    const char* what;
    int wells;
    const char* keys;
    // top is the number of the well on the first list row. Together with current it fixes the
    // highlighted row: top 2 and current 11 put it on row 11 - 2 + 1 = 10.
    int top, current, count;
    std::vector<std::string> names;  // empty: W1 to W<count>
  };
  // A page holds ten wells. End puts the last one on the bottom row, so 25 wells give top 25 - 9 =
  // 16. PgUp adds 10 to top and current, from 1 and 2 to 11 and 12, but stops at the last full
  // page. PgDn takes 10 off both, from 16 and 25 to 6 and 15, and goes to 1 and 1 when top would
  // fall below 1. A search hit is put on the bottom row if enough wells precede it: W25 gives top
  // 16, W3 gives top 1.
  const Case cases[] = {
      {"opens on the first page", 25, "", 1, 1, 25, {}},
      {"down past the page moves it by one", 25, "<Down><Down><Down><Down><Down><Down><Down><Down><Down><Down>", 2, 11,
       25, {}},
      {"up at the first well", 25, "<Up>", 1, 1, 25, {}},
      {"end", 25, "<End>", 16, 25, 25, {}},
      {"down at the last well", 25, "<End><Down>", 16, 25, 25, {}},
      {"up past the page", 25, "<End><Up><Up><Up><Up><Up><Up><Up><Up><Up><Up>", 15, 15, 25, {}},
      {"home", 25, "<End><Home>", 1, 1, 25, {}},
      {"PgUp shows the next page on the same row", 30, "<Down><PgUp>", 11, 12, 30, {}},
      {"PgUp past the end stops on the last page", 25, "<PgUp><PgUp><PgUp>", 16, 16, 25, {}},
      {"PgDn shows the previous page", 25, "<End><PgDn>", 6, 15, 25, {}},
      {"PgDn before the start goes to the first page", 25, "<End><PgDn><PgDn>", 1, 1, 25, {}},
      {"delete well 2 of 5", 5, "<Down>dy", 1, 2, 4, {"W1", "W3", "W4", "W5"}},
      {"delete the last of 5", 5, "<End>dy", 1, 4, 4, {"W1", "W2", "W3", "W4"}},
      {"delete in the middle of a late page", 20, "<End><Up><Up><Up><Up><Up>dy", 10, 14, 19,
       {"W1", "W2", "W3", "W4", "W5", "W6", "W7", "W8", "W9", "W10", "W11", "W12", "W13", "W14", "W16", "W17", "W18",
        "W19", "W20"}},
      {"delete the last on a late page", 15, "<End>dy", 5, 14, 14, {}},
      {"delete answered N", 5, "<Down>dn", 1, 2, 5, {}},
      {"delete all answered N shows the first page", 25, "<End>zn", 1, 1, 25, {}},
      {"add the 11th well", 10, "a<Esc>", 2, 11, 11,
       {"W1", "W2", "W3", "W4", "W5", "W6", "W7", "W8", "W9", "W10", " "}},
      {"add to an empty list", 0, "A<Esc>", 1, 1, 1, {" "}},
      {"exact search shows the page ending with the well", 30, "xW25<Enter>", 16, 25, 30, {}},
      {"search finds the first name holding the pattern", 30, "<End>sW3<Enter>", 1, 3, 30, {}},
      {"search miss leaves the view", 30, "<End>sQ<Enter><Enter>", 21, 30, 30, {}},
      {"Esc in the search field searches for the kept pattern", 30, "xW25<Enter><Home>x<Esc>", 16, 25, 30, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case needs the fixture afresh. Wells, the exit byte and the search pattern would
    // otherwise carry over, and the last case depends on the pattern kept within its own script.
    SetUp();
    Pumps(c.wells);
    // No script here closes the editor: its Esc keys end a record form or a search field, and the
    // list then waits for another key.
    EXPECT_FALSE(RunPumps(c.keys));
    EXPECT_EQ(StatusCurrent(), std::to_string(c.current));
    EXPECT_EQ(StatusCount(), std::to_string(c.count));
    EXPECT_EQ(wellField.pumpingWellCount, c.count);
    // Both sides are trimmed because an added well left without a name is stored as one blank.
    EXPECT_EQ(ListName(1, kPumpNameColumn), Trimmed(wellField.pumpingWell(c.top).name));
    // The delete among 20 wells shows how the row is kept. Before it, top 11 and current 15 give
    // row 5. With 19 wells the last full page starts at 10, so current becomes 14, again row 5.
    // When top is already 1 the page cannot slide, and current stays 2 after well 2 of 5 goes.
    EXPECT_EQ(HighlightRow(kPumpNameColumn), c.current - c.top + 1);
    std::vector<std::string> names = c.names;
    if (names.empty()) {
      for (int i = 1; i <= c.count; ++i) names.push_back("W" + std::to_string(i));
    }
    EXPECT_EQ(PumpNames(), names);
    if (c.count < c.wells) {  // a delete blanks the slot it vacated
      // The scripts delete one well at most and those behind it move down, so the vacated slot is
      // the old last one, numbered c.wells, wherever the deleted well stood.
      EXPECT_EQ(wellField.pumpingWell(c.wells).name, PumpingWell{}.name);
      EXPECT_EQ(wellField.pumpingWell(c.wells).x, 0);
    }
  }
}

TEST_F(WellEditorsTest, EmptyListKeepsCurrentAtZero) {
  // After the last well is deleted, and after End on an empty list, no key
  // moves current below 0 (the Edit message proves nothing is edited).
  const char* scripts[] = {
      "dy<Up><Down><Home><PgUp><PgDn><Up>",
      "dyzy<End><Up><PgDn><Home><PgUp><Down><Up>",
  };
  for (const char* keys : scripts) {
    SCOPED_TRACE(keys);
    SetUp();
    Pumps(1);
    // Both scripts start from one well and first delete it, so the moves that follow run on a list
    // that has become empty while the editor is open.
    EXPECT_FALSE(RunPumps(keys));
    EXPECT_EQ(wellField.pumpingWellCount, 0);
    EXPECT_EQ(StatusCurrent(), "0");
    EXPECT_EQ(StatusName(), std::string(10, ' '));
    EXPECT_EQ(Text(8, 2, 3), "\xC0\xC4\xC4");  // the list window is only its frame
  }
  // Opened on an empty list, current is 1 until Down or End make it 0.
  struct Case {
    const char* keys;
    const char* current;
  } opened[] = {{"", "1"}, {"<Up>", "1"}, {"<PgUp><PgDn>", "1"}, {"<Down>", "0"}, {"<End>", "0"}, {"<Down><Home>", "0"}};
  for (const Case& c : opened) {
    SCOPED_TRACE(c.keys);
    SetUp();
    // Pumps is not called here, so the list is empty from the start. Home does not bring current
    // back to 1 once Down has made it 0.
    EXPECT_FALSE(RunPumps(c.keys));
    EXPECT_EQ(StatusCurrent(), c.current);
  }
  SetUp();
  Pumps(1);
  EXPECT_FALSE(RunPumps("dy<End><Up>e"));
  EXPECT_TRUE(Contains(12, "Must have at least one record to edit, Press Return to continue"));
}

TEST_F(WellEditorsTest, SearchComparesNamesExactlyWithCaseDistinct) {
  struct Case {
    const char* keys;
    int current;  // 0: no match
  } cases[] = {
      {"sW1<Enter>", 1}, {"xW1<Enter>", 2}, {"sw1<Enter>", 0}, {"xw1<Enter>", 0}, {"s<Del><Del><Enter>", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    SetUp();
    Pumps(3);
    // AW12 contains W1 and stands before it, so the two searches must differ: s stops at well 1,
    // which holds the pattern, and x goes on to well 2, whose whole name equals it.
    wellField.pumpingWell(1).name = "AW12";
    wellField.pumpingWell(2).name = "W1";
    // End makes well 3 current first, so a result of 1 or 2 proves that the search started from
    // the top of the list and moved.
    EXPECT_FALSE(RunPumps(std::string("<End>") + c.keys));
    if (c.current == 0) {
      EXPECT_EQ(Text(21, 3, 31), " No match found <press return> ");
      EXPECT_EQ(Text(20, 3, 22), "Enter Search Pattern: ");
    } else {
      EXPECT_EQ(StatusCurrent(), std::to_string(c.current));
    }
  }
}

TEST_F(WellEditorsTest, SearchFieldsOfBothEditors) {
  // The pattern's field: its column on the search window's first row and
  // how many characters it takes.
  struct Case {
    bool pumping;
    const char* keys;
    int column;
    const char* pattern;
  } cases[] = {
      {true, "sABCDEFGHIJKLMN", 26, "ABCDEFG"},
      {true, "xABCDEFGHIJKLMN", 26, "ABCDEFG"},
      {false, "sABCDEFGHIJKLMN", 25, "ABCDEFG"},
      {false, "xABCDEFGHIJKLMN", 25, "ABCDEFGHIJKL"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.pumping ? "pumps " : "points ") + c.keys);
    SetUp();
    const std::string pattern = c.pattern;
    // The console counts bells over all cases, so the test compares with the count before this
    // run.
    const int bells = vc.bells();
    if (c.pumping) {
      Pumps(3);
      EXPECT_FALSE(RunPumps(c.keys));
    } else {
      Points(3);
      EXPECT_FALSE(RunPoints(c.keys));
    }
    EXPECT_EQ(Text(20, 3, 22), "Enter Search Pattern: ");
    // Reads one column more on either side, so a pattern that started early or ran past its width
    // would fail. For the pumps this is columns 25 to 33 around the seven letters.
    EXPECT_EQ(Text(20, c.column - 1, static_cast<int>(pattern.size()) + 2), " " + pattern + " ");
    // Fourteen letters follow the command key. A field of 7 refuses 7 of them, and the exact
    // observation search, which takes 12, refuses 2.
    EXPECT_EQ(vc.bells() - bells, 14 - static_cast<int>(pattern.size()));  // one for each key beyond
  }
}

TEST_F(WellEditorsTest, MessagesForFullAndEmptyLists) {
  // Each box's row and columns; its text is centred on its one inside row.
  struct Case {
    const char* what;
    bool pumping;
    int count;
    const char* keys;
    int row, left, right;
    const char* message;
  } cases[] = {
      {"pumps full", true, 100, "a", 12, 1, 80, "100 data items are already entered. <press return>"},
      {"pumps: edit empty", true, 0, "e", 12, 1, 80, "Must have at least one record to edit, Press Return to continue"},
      {"pumps: Enter empty", true, 0, "<Enter>", 12, 1, 80,
       "Must have at least one record to edit, Press Return to continue"},
      {"pumps: delete empty", true, 0, "d", 12, 1, 80, "No Well Data Present - Press Return to continue"},
      {"pumps: search empty", true, 0, "s", 12, 1, 80, "No Well Data Present - Press Return to continue"},
      {"pumps: delete question", true, 3, "d", 12, 1, 80,
       "Do want to DELETE the HighLighted data on the screen [Y or N]:    "},
      {"pumps: delete all question", true, 3, "z", 16, 2, 79, "Do want to DELETE all data in the list [Y or N]:"},
      {"points full at 100", false, 100, "a", 12, 1, 80, "100 data items are already entered. <press return>"},
      {"points full with a grid", false, 2000, "a", 12, 1, 80, "100 data items are already entered. <press return>"},
      {"points: edit empty", false, 0, "e", 16, 2, 79,
       "Must have at least one record to edit, Press Return to continue"},
      {"points: delete empty", false, 0, "d", 16, 2, 79, "Must have records to delete them, Press return to comtinue"},
      {"points: search empty", false, 0, "s", 12, 1, 80, "No Well data present - Press any key to continue"},
      {"points: exact search empty", false, 0, "x", 12, 1, 80, "No Well data present - Press any key to continue"},
      {"points: delete question", false, 3, "d", 23, 1, 80,
       "Do want to DELETE the HighLighted data on the screen [Y or N]:"},
      {"points: delete all question", false, 3, "z", 16, 2, 79, "Do want to DELETE all data in the list [Y or N]:"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    if (c.pumping) {
      Pumps(c.count);
      EXPECT_FALSE(RunPumps(c.keys));
    } else {
      // Adding is refused from 100 points on, although a grid can fill the list with 2000, so both
      // counts bring up the same message.
      Points(c.count);
      EXPECT_FALSE(RunPoints(c.keys));
    }
    const int inside = c.right - c.left - 1;
    const std::string message = c.message;
    // The whole inside of the box is compared, blanks included, so remains of the screen beneath
    // would fail the test.
    std::string row(static_cast<std::size_t>(inside), ' ');
    // It starts on the inside's column (inside width - length) div 2.
    const int first = (inside - static_cast<int>(message.size())) / 2;
    // first counts columns from 1 and the string from 0. The full-list message has 50 characters:
    // in 78 columns first is (78 - 50) / 2 = 14, so it begins at index 13, which is screen column
    // 15.
    row.replace(static_cast<std::size_t>(first - 1), message.size(), message);
    EXPECT_EQ(Text(c.row, c.left + 1, inside), row);
    // The boxes may have single or double sides, B3 and BA in code page 437, and either is
    // accepted.
    for (int column : {c.left, c.right}) {
      const char side = Text(c.row, column, 1)[0];
      EXPECT_TRUE(side == '\xB3' || side == '\xBA') << "no frame at column " << column;
    }
    // The questions are still unanswered when the keys run out, so the delete cases must leave the
    // count alone too.
    EXPECT_EQ(c.pumping ? wellField.pumpingWellCount : wellField.observationPointCount, c.count);
  }
}

TEST_F(WellEditorsTest, AHundredWellsAddedByKeysThenTheListIsFull) {
  std::string keys;
  // Esc on an untouched form still keeps the new record, so a hundred such pairs fill the list and
  // the next a is refused.
  for (int i = 0; i < 100; ++i) keys += "a<Esc>";
  EXPECT_FALSE(RunPumps(keys + "a"));
  EXPECT_EQ(wellField.pumpingWellCount, 100);
  EXPECT_TRUE(Contains(12, "100 data items are already entered. <press return>"));
  EXPECT_EQ(Text(24, 35, 4), "100 ");
  EXPECT_EQ(HighlightRow(kPumpNameColumn), 10);
}

TEST_F(WellEditorsTest, TheRecordFormStoresEachFieldAndTheListShowsIt) {
  Pumps(0);
  // In the second record the first Esc leaves the x field, the next one closes the form and the
  // last one closes the editor, which makes the result true.
  EXPECT_TRUE(RunPumps("anPW1<Enter>x100<Enter>y-200.5<Enter>d50<Enter>t1.5<Enter><Esc>"
                       "anLONGNAMES<Enter>x7<Esc><Esc><Esc>"));
  ASSERT_EQ(wellField.pumpingWellCount, 2);
  const PumpingWell& w = wellField.pumpingWell(1);
  EXPECT_EQ(w.name, "PW1");
  EXPECT_DOUBLE_EQ(w.x, 100);
  EXPECT_DOUBLE_EQ(w.y, -200.5);
  EXPECT_DOUBLE_EQ(w.discharge, 50);
  EXPECT_DOUBLE_EQ(w.daysBefore, 1.5);
  // Seven characters are typed at most; Esc in a number field keeps the old.
  EXPECT_EQ(wellField.pumpingWell(2).name, "LONGNAM");
  EXPECT_DOUBLE_EQ(wellField.pumpingWell(2).x, 0);

  // Edit in the middle of the list, seen in the form and in the list row.
  SetUp();
  Pumps(5);
  // The first character typed replaces the offered value, so x becomes 999 and not 3999. The
  // checks on well 2 and on screen row 10 show that the edit reached the third record and its list
  // row alone.
  EXPECT_FALSE(RunPumps("<Down><Down>ex999<Enter>d-12.25<Enter><Esc>"));
  EXPECT_DOUBLE_EQ(wellField.pumpingWell(3).x, 999);
  EXPECT_DOUBLE_EQ(wellField.pumpingWell(3).discharge, -12.25);
  EXPECT_DOUBLE_EQ(wellField.pumpingWell(2).x, 2);
  EXPECT_EQ(Text(10, 3, 10), "W3        ");
  EXPECT_EQ(Text(10, 13, 10), "    999.00");
  EXPECT_EQ(Text(10, 43, 10), "    -12.25");
  EXPECT_EQ(StatusCurrent(), "3");

  // The observation form has the name, x and y.
  SetUp();
  Points(0);
  EXPECT_FALSE(RunPoints("anOB1<Enter>x-5<Enter>y6<Enter><Esc>"));
  EXPECT_EQ(wellField.observationPoint(1).name, "OB1");
  EXPECT_DOUBLE_EQ(wellField.observationPoint(1).x, -5);
  EXPECT_DOUBLE_EQ(wellField.observationPoint(1).y, 6);
  EXPECT_EQ(Text(8, 16, 10), "OB1       ");
  // x and y are each 10 wide with one column between them, 21 in all.
  EXPECT_EQ(Text(8, 26, 21), "     -5.00       6.00");
}

TEST_F(WellEditorsTest, EveryAddAndEditStartsOnTheName) {
  // The form is left on the Y line; the next Add and the next Edit take
  // Enter on their form's first line, the name.
  Pumps(0);
  // Enter opens the form's current line. Had the form come back on Y, the N2 and M typed next
  // would have gone to that field and not to the names.
  EXPECT_TRUE(RunPumps("a<Down><Down><Esc>a<Enter>N2<Enter><Down><Down><Esc>e<Enter>M<Enter><Esc><Esc>"));
  ASSERT_EQ(wellField.pumpingWellCount, 2);
  EXPECT_EQ(wellField.pumpingWell(1).name, " ");
  EXPECT_EQ(wellField.pumpingWell(2).name, "M");
  EXPECT_DOUBLE_EQ(wellField.pumpingWell(2).y, 0);
}

TEST_F(WellEditorsTest, FieldExitBytes) {
  // The x of a new pumping well goes through the shared byte (0 here: Down
  // does not end the field); the name and the other numbers through the
  // editor's own, which the name's Enter set to 1 (Down ends the field).
  Pumps(0);
  EXPECT_FALSE(RunPumps("anA<Enter>x5<Down>6<Enter>y7<Down>d8<Up><Esc>"));
  EXPECT_EQ(wellField.pumpingWell(1).name, "A");
  // The ignored Down leaves the field open, so the 6 joins the 5 and Enter stores 56. In y the
  // same key ends the field, and 7 is stored.
  EXPECT_DOUBLE_EQ(wellField.pumpingWell(1).x, 56);
  EXPECT_DOUBLE_EQ(wellField.pumpingWell(1).y, 7);
  EXPECT_DOUBLE_EQ(wellField.pumpingWell(1).discharge, 8);
  // SetUp cleared the shared byte, and the Enter that ended the x field set it.
  EXPECT_EQ(fieldExit, 1);
}

TEST_F(WellEditorsTest, WhichExitByteEachNumberFieldUses) {
  // The name's Enter sets the editor's own byte to 1, the shared one stays
  // 0: Down ends a field on the own byte (5 is stored) and is ignored on the
  // shared one (Esc then keeps the old value: x 1 for the first well, else 0).
  struct Case {
    bool pumping;
    const char* keys;
    double stored;
  } cases[] = {
      {true, "enA<Enter>x5<Down><Esc>", 5},  {true, "anA<Enter>y5<Down><Esc>", 5},
      {false, "enA<Enter>x5<Down><Esc>", 1}, {false, "enA<Enter>y5<Down><Esc>", 0},
      {false, "anA<Enter>x5<Down><Esc>", 0}, {false, "anA<Enter>y5<Down><Esc>", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.pumping ? "pumps " : "points ") + c.keys);
    SetUp();
    // Finding a lower-case y is enough to tell the field, as neither the name typed nor the key
    // names in these scripts contain one.
    const bool onY = std::string(c.keys).find('y') != std::string::npos;
    const bool adding = c.keys[0] == 'a';
    if (c.pumping) {
      Pumps(1);
      // False holds for both kinds of field. On the own byte Down ends the field, Esc closes the
      // form and the list waits; on the shared byte Esc ends the field and the form waits.
      EXPECT_FALSE(RunPumps(c.keys));
      const PumpingWell& w = wellField.pumpingWell(adding ? 2 : 1);
      EXPECT_DOUBLE_EQ(onY ? w.y : w.x, c.stored);
    } else {
      Points(1);
      EXPECT_FALSE(RunPoints(c.keys));
      const ObservationPoint& p = wellField.observationPoint(adding ? 2 : 1);
      EXPECT_DOUBLE_EQ(onY ? p.y : p.x, c.stored);
    }
  }
}

TEST_F(WellEditorsTest, AcceptedFieldsKeepTheStoredValueAndShowIt) {
  // A loaded 12.345 ft is offered as it is, where the field's own text
  // would read 12.3, and passing through the field keeps it.
  Pumps(1);
  wellField.pumpingWell(1).x = 12.345;
  wellField.pumpingWell(1).y = 1.0 / 3;  // no text of 10 characters holds it
  EXPECT_FALSE(RunPumps("ex"));
  EXPECT_EQ(Text(11, 54, 10), "    12.345");
  SetUp();
  Pumps(1);
  wellField.pumpingWell(1).x = 12.345;
  wellField.pumpingWell(1).y = 1.0 / 3;
  // Enter without typing must not store the displayed text read back as a number: a third cut to
  // ten characters would no longer equal the stored value.
  EXPECT_FALSE(RunPumps("ex<Enter>y<Enter><Esc>"));
  EXPECT_DOUBLE_EQ(wellField.pumpingWell(1).x, 12.345);
  EXPECT_DOUBLE_EQ(wellField.pumpingWell(1).y, 1.0 / 3);
}

TEST_F(WellEditorsTest, StatusValuesAreBlankedWideEnough) {
  // A name of 10 characters from a file, then a short one; a count of 1000,
  // then 999.
  Points(1000);
  wellField.observationPoint(999).name = "ABCDEFGHIJ";
  EXPECT_FALSE(RunPoints("<End><Up>"));
  EXPECT_EQ(StatusName(), "ABCDEFGHIJ");
  EXPECT_EQ(StatusCurrent(), "999");
  // Deleting it makes the one before current.
  EXPECT_FALSE(RunPoints("<End><Up>dy"));
  // Ten letters stood here before, and the eleventh column shows that nothing lies beyond them. In
  // the count below, an old 1000 not blanked would leave its last 0 behind 999.
  EXPECT_EQ(Text(22, 35, 11), "P998       ");
  EXPECT_EQ(Text(23, 35, 4), "998 ");
  EXPECT_EQ(Text(24, 35, 4), "999 ");

  SetUp();
  Pumps(2);
  wellField.pumpingWell(1).name = "ABCDEFGHIJ";
  EXPECT_FALSE(RunPumps("<Down>"));
  EXPECT_EQ(StatusName(), "W2        ");
}

TEST_F(WellEditorsTest, TheFullListOf2000PointsPagesAndSearches) {
  // 40 by 50 is exactly the 2000 cells that GenerateGrid accepts at most.
  wellField.grid = GridSpec{40, 50, 10, 10, 0, 0};
  ASSERT_TRUE(GenerateGrid(wellField));
  EXPECT_FALSE(RunPoints("<End>"));
  EXPECT_EQ(ListName(1, kObservationNameColumn), "Grid# 1991");
  EXPECT_EQ(ListName(10, kObservationNameColumn), "Grid# 2000");
  EXPECT_EQ(StatusCount(), "2000");
  // The exact search takes 12 characters; the list page ends with the find.
  EXPECT_FALSE(RunPoints("xGrid# 1500<Enter>"));
  // The hit is on the bottom row, so the page starts at 1500 - 9 = 1491. The name has 10
  // characters, more than the 7 the other search fields take.
  EXPECT_EQ(ListName(1, kObservationNameColumn), "Grid# 1491");
  EXPECT_EQ(HighlightRow(kObservationNameColumn), 10);
  EXPECT_EQ(StatusCurrent(), "1500");
  // PgUp from the last but one page, and a miss.
  EXPECT_FALSE(RunPoints("<End><PgDn><PgUp>sZZ<Enter>"));
  EXPECT_EQ(ListName(1, kObservationNameColumn), "Grid# 1991");
  EXPECT_EQ(StatusCurrent(), "2000");
  EXPECT_EQ(Text(21, 3, 31), " No match found <press return> ");
}

TEST_F(WellEditorsTest, ObservationDeletesAndTheLayout) {
  // A single delete keeps the layout; deleting all makes it Unset.
  wellField.grid = GridSpec{2, 2, 10, 10, 0, 0};
  ASSERT_TRUE(GenerateGrid(wellField));
  // Deletes the second of four cells. Those behind it move down with their names unchanged, so
  // Grid# 3 is now point 2 and slot 4 is blank.
  EXPECT_TRUE(RunPoints("<Down>dy<Esc>"));
  EXPECT_EQ(wellField.observationPointCount, 3);
  EXPECT_EQ(wellField.observationPoint(2).name, "Grid# 3");
  EXPECT_EQ(wellField.observationPoint(4).name, " ");
  EXPECT_EQ(wellField.observationLayout, ObservationLayout::Grid);
  EXPECT_TRUE(RunPoints("zy<Esc>"));
  EXPECT_EQ(wellField.observationPointCount, 0);
  EXPECT_EQ(wellField.observationPoint(1).name, " ");
  EXPECT_EQ(wellField.observationLayout, ObservationLayout::Unset);
}

TEST_F(WellEditorsTest, AddingBehindASmallerGridOffersTheCellLeftInTheSlot) {
  wellField.grid = GridSpec{3, 1, 10, 10, 0, 0};
  ASSERT_TRUE(GenerateGrid(wellField));
  // The smaller grid rewrites slot 1 and sets the count to 1. Slots 2 and 3 keep the cells of the
  // first grid, and Add takes slot 2 without clearing it.
  wellField.grid = GridSpec{1, 1, 10, 10, 0, 0};
  ASSERT_TRUE(GenerateGrid(wellField));
  EXPECT_FALSE(RunPoints("a"));
  EXPECT_EQ(Text(11, 54, 7), "Grid# 2");
  EXPECT_EQ(Text(12, 54, 10), "     10.00");
  // The run before stopped inside the open form and had not raised the count; otherwise this Add
  // would have taken slot 3 and left a count of 3.
  EXPECT_TRUE(RunPoints("a<Esc><Esc>"));
  EXPECT_EQ(wellField.observationPointCount, 2);
  EXPECT_EQ(wellField.observationPoint(2).name, "Grid# 2");
  EXPECT_DOUBLE_EQ(wellField.observationPoint(2).x, 10);
}

TEST_F(WellEditorsTest, F1ShowsEachEditorsHelpFile) {
  startDirectory = KELO_DATA_SOURCE_DIR;  // the shipped help files
  Pumps(1);
  EXPECT_FALSE(RunPumps("<F1>"));
  EXPECT_TRUE(Contains(3, "Pumping-Well Editor"));
  EXPECT_FALSE(RunPoints("<F1>"));
  EXPECT_TRUE(Contains(3, "Observation-Well Editor"));
  // Any other key only sounds the tone.
  const int tones = vc.errorTones();
  EXPECT_TRUE(RunPumps("q<F2><Esc>"));
  // One tone for q and one for F2; the Esc that closes the editor adds none.
  EXPECT_EQ(vc.errorTones(), tones + 2);
}

TEST_F(WellEditorsTest, TheEditorsPutTheScreenBackWhenLeft) {
  const platform::Page before = vc.page();
  Pumps(12);
  // Passes through the list, the search window and a record form before leaving: the pattern 3
  // finds W3, e opens its form, z is pressed while that form is open, and the two Escs close form
  // and editor. Whatever these drew must be gone, though the data may have changed.
  EXPECT_TRUE(RunPumps("<End>s3<Enter>ez<Esc><Esc>"));
  EXPECT_EQ(vc.page().cells, before.cells);
  EXPECT_TRUE(RunPoints("a<Esc><Esc>"));
  EXPECT_EQ(vc.page().cells, before.cells);
}

}  // namespace
}  // namespace kelo
