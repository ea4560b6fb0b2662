// The pumping-well and observation-well editors on their own, with the
// shipped forms: scripted keys against the list, the page, the status lines
// and the messages they show.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editors/editor_fixture.h"
#include "editors/editors.h"
#include "platform/system.h"
#include "screen/screen.h"
#include "wellfield/wellfield.h"

namespace kelo {
namespace {

constexpr ActionCode kPumps = 3;
constexpr ActionCode kObservations = 8;

// The first list row on the screen, and the name column of each editor's list.
constexpr int kFirstListRow = 8;
constexpr int kPumpNameColumn = 3;
constexpr int kObservationNameColumn = 16;

std::string Trimmed(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

class WellEditorsTest : public test::EditorTest {
 protected:
  void Pumps(int count) {
    wellField.pumpingWellCount = count;
    for (int i = 1; i <= count; ++i) {
      PumpingWell& w = wellField.pumpingWell(i);
      w.name = "W" + std::to_string(i);
      w.x = i;
    }
  }
  void Points(int count) {
    wellField.observationPointCount = count;
    for (int i = 1; i <= count; ++i) {
      ObservationPoint& p = wellField.observationPoint(i);
      p.name = "P" + std::to_string(i);
      p.x = i;
    }
  }
  bool RunPumps(std::string_view keys) { return Run(EditPumpingWells, kPumps, keys); }
  bool RunPoints(std::string_view keys) { return Run(EditObservationWells, kObservations, keys); }

  std::vector<std::string> PumpNames() const {
    std::vector<std::string> names;
    for (int i = 1; i <= wellField.pumpingWellCount; ++i) names.push_back(wellField.pumpingWell(i).name);
    return names;
  }

  // The name on a list row, and the list row that is highlighted (0: none).
  std::string ListName(int row, int column) const { return Trimmed(Text(kFirstListRow - 1 + row, column, 10)); }
  int HighlightRow(int column) const {
    for (int r = 1; r <= 10; ++r) {
      if (AttrAt(kFirstListRow - 1 + r, column) == schemeInUse[MenuHighlightCharacter]) return r;
    }
    return 0;
  }
  // The status lines' values: the current well's name, its number, the count.
  std::string StatusName() const { return Text(22, 35, 10); }
  std::string StatusCurrent() const { return Trimmed(Text(23, 35, 4)); }
  std::string StatusCount() const { return Trimmed(Text(24, 35, 4)); }
};

TEST_F(WellEditorsTest, ListKeysMoveThePageAndTheCurrentWell) {
  struct Case {
    const char* what;
    int wells;
    const char* keys;
    int top, current, count;
    std::vector<std::string> names;  // empty: W1 to W<count>
  };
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
    SetUp();
    Pumps(c.wells);
    EXPECT_FALSE(RunPumps(c.keys));
    EXPECT_EQ(StatusCurrent(), std::to_string(c.current));
    EXPECT_EQ(StatusCount(), std::to_string(c.count));
    EXPECT_EQ(wellField.pumpingWellCount, c.count);
    EXPECT_EQ(ListName(1, kPumpNameColumn), Trimmed(wellField.pumpingWell(c.top).name));
    EXPECT_EQ(HighlightRow(kPumpNameColumn), c.current - c.top + 1);
    std::vector<std::string> names = c.names;
    if (names.empty()) {
      for (int i = 1; i <= c.count; ++i) names.push_back("W" + std::to_string(i));
    }
    EXPECT_EQ(PumpNames(), names);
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
    EXPECT_FALSE(RunPumps(keys));
    EXPECT_EQ(wellField.pumpingWellCount, 0);
    EXPECT_EQ(StatusCurrent(), "0");
    EXPECT_EQ(StatusName(), std::string(10, ' '));
    EXPECT_EQ(Text(8, 2, 3), "\xC0\xC4\xC4");  // the list window is only its frame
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
    wellField.pumpingWell(1).name = "AW12";
    wellField.pumpingWell(2).name = "W1";
    EXPECT_FALSE(RunPumps(std::string("<End>") + c.keys));
    if (c.current == 0) {
      EXPECT_EQ(Text(21, 3, 31), " No match found <press return> ");
      EXPECT_EQ(Text(20, 3, 22), "Enter Search Pattern: ");
    } else {
      EXPECT_EQ(StatusCurrent(), std::to_string(c.current));
    }
  }
}

TEST_F(WellEditorsTest, MessagesForFullAndEmptyLists) {
  struct Case {
    const char* what;
    bool pumping;
    int count;
    const char* keys;
    int row;
    const char* message;
  } cases[] = {
      {"pumps full", true, 100, "a", 12, "100 data items are already entered. <press return>"},
      {"pumps: edit empty", true, 0, "e", 12, "Must have at least one record to edit, Press Return to continue"},
      {"pumps: Enter empty", true, 0, "<Enter>", 12, "Must have at least one record to edit, Press Return to continue"},
      {"pumps: delete empty", true, 0, "d", 12, "No Well Data Present - Press Return to continue"},
      {"pumps: search empty", true, 0, "s", 12, "No Well Data Present - Press Return to continue"},
      {"pumps: delete question", true, 3, "d", 12, "Do want to DELETE the HighLighted data on the screen [Y or N]:    "},
      {"pumps: delete all question", true, 3, "z", 16, "Do want to DELETE all data in the list [Y or N]:"},
      {"points full at 100", false, 100, "a", 12, "100 data items are already entered. <press return>"},
      {"points full with a grid", false, 2000, "a", 12, "100 data items are already entered. <press return>"},
      {"points: edit empty", false, 0, "e", 16, "Must have at least one record to edit, Press Return to continue"},
      {"points: delete empty", false, 0, "d", 16, "Must have records to delete them, Press return to comtinue"},
      {"points: search empty", false, 0, "x", 12, "No Well data present - Press any key to continue"},
      {"points: delete question", false, 3, "d", 23, "Do want to DELETE the HighLighted data on the screen [Y or N]:"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    if (c.pumping) {
      Pumps(c.count);
      EXPECT_FALSE(RunPumps(c.keys));
    } else {
      Points(c.count);
      EXPECT_FALSE(RunPoints(c.keys));
    }
    EXPECT_TRUE(Contains(c.row, c.message)) << Text(c.row, 1, 80);
    EXPECT_EQ(c.pumping ? wellField.pumpingWellCount : wellField.observationPointCount, c.count);
  }
}

TEST_F(WellEditorsTest, AHundredWellsAddedByKeysThenTheListIsFull) {
  std::string keys;
  for (int i = 0; i < 100; ++i) keys += "a<Esc>";
  EXPECT_FALSE(RunPumps(keys + "a"));
  EXPECT_EQ(wellField.pumpingWellCount, 100);
  EXPECT_TRUE(Contains(12, "100 data items are already entered. <press return>"));
  EXPECT_EQ(Text(24, 35, 4), "100 ");
  EXPECT_EQ(HighlightRow(kPumpNameColumn), 10);
}

TEST_F(WellEditorsTest, TheRecordFormStoresEachFieldAndTheListShowsIt) {
  Pumps(0);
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
  EXPECT_EQ(Text(8, 26, 21), "     -5.00       6.00");
}

TEST_F(WellEditorsTest, FieldExitBytes) {
  // The x of a new pumping well goes through the shared byte (0 here: Down
  // does not end the field); the name and the other numbers through the
  // editor's own, which the name's Enter set to 1 (Down ends the field).
  Pumps(0);
  EXPECT_FALSE(RunPumps("anA<Enter>x5<Down>6<Enter>y7<Down>d8<Up><Esc>"));
  EXPECT_EQ(wellField.pumpingWell(1).name, "A");
  EXPECT_DOUBLE_EQ(wellField.pumpingWell(1).x, 56);
  EXPECT_DOUBLE_EQ(wellField.pumpingWell(1).y, 7);
  EXPECT_DOUBLE_EQ(wellField.pumpingWell(1).discharge, 8);
  EXPECT_EQ(LastFieldExit, 1);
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
  wellField.grid = GridSpec{40, 50, 10, 10, 0, 0};
  ASSERT_TRUE(GenerateGrid());
  EXPECT_FALSE(RunPoints("<End>"));
  EXPECT_EQ(ListName(1, kObservationNameColumn), "Grid# 1991");
  EXPECT_EQ(ListName(10, kObservationNameColumn), "Grid# 2000");
  EXPECT_EQ(StatusCount(), "2000");
  // The exact search takes 12 characters; the list page ends with the find.
  EXPECT_FALSE(RunPoints("xGrid# 1500<Enter>"));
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
  ASSERT_TRUE(GenerateGrid());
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

TEST_F(WellEditorsTest, F1ShowsEachEditorsHelpFile) {
  const std::string started = platform::StartDirectory();
  platform::SetStartDirectory(KELO_DATA_SOURCE_DIR);  // the shipped help files
  Pumps(1);
  EXPECT_FALSE(RunPumps("<F1>"));
  EXPECT_TRUE(Contains(3, "Pumping-Well Editor"));
  EXPECT_FALSE(RunPoints("<F1>"));
  EXPECT_TRUE(Contains(3, "Observation-Well Editor"));
  // Any other key only sounds the tone.
  const int tones = vc.errorTones();
  EXPECT_TRUE(RunPumps("q<F2><Esc>"));
  EXPECT_EQ(vc.errorTones(), tones + 2);
  platform::SetStartDirectory(started);
}

TEST_F(WellEditorsTest, TheEditorsPutTheScreenBackWhenLeft) {
  const platform::Page before = vc.page();
  Pumps(12);
  EXPECT_TRUE(RunPumps("<End>s3<Enter>ez<Esc><Esc>"));
  EXPECT_EQ(vc.page().cells, before.cells);
  EXPECT_TRUE(RunPoints("a<Esc><Esc>"));
  EXPECT_EQ(vc.page().cells, before.cells);
}

}  // namespace
}  // namespace kelo
