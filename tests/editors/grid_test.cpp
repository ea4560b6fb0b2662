// The grid of observation points: the cells generated from its definition,
// the refusal beyond 2000 cells, and the grid screen with the shipped form
// (lines Columns c, Rows r, Width w, Height h, X x, Y y and Delete d).
#include <gtest/gtest.h>

#include <string>

#include "editors/editor_fixture.h"
#include "editors/editors.h"
#include "menu/action.h"
#include "wellfield/wellfield.h"

namespace kelo {
namespace {

// The grid form's window, 10 6 71 14: values from window column 49.
constexpr int kValueColumn = 10 + 49;
constexpr int kFirstValueRow = 7;

class GridTest : public test::EditorTest {
 protected:
  bool RunGrid(std::string_view keys) { return Run(EditGrid, CodeOf(Action::EditGrid), keys); }
  // Observation points 1 to n named T1..Tn, as typed wells.
  void Typed(int n) {
    wellField.observationPointCount = n;
    wellField.observationLayout = ObservationLayout::Random;
    for (int i = 1; i <= n; ++i) wellField.observationPoint(i).name = "T" + std::to_string(i);
  }
};

TEST_F(GridTest, CellsNumberedAlongXFirst) {
  wellField.grid = GridSpec{3, 2, 100, 50, 1000, 2000};
  ASSERT_TRUE(GenerateGrid(wellField));
  EXPECT_EQ(wellField.observationPointCount, 6);
  EXPECT_EQ(wellField.observationLayout, ObservationLayout::Grid);
  const double expected[6][2] = {{1000, 2000}, {1100, 2000}, {1200, 2000}, {1000, 2050}, {1100, 2050}, {1200, 2050}};
  for (int n = 1; n <= 6; ++n) {
    const ObservationPoint& p = wellField.observationPoint(n);
    EXPECT_EQ(p.name, "Grid# " + std::to_string(n));
    EXPECT_DOUBLE_EQ(p.x, expected[n - 1][0]) << n;
    EXPECT_DOUBLE_EQ(p.y, expected[n - 1][1]) << n;
  }
}

TEST_F(GridTest, AtMost2000Cells) {
  struct Case {
    int columns, rows;
    bool generated;
  } cases[] = {{40, 50, true}, {2000, 1, true}, {1, 2000, true}, {41, 50, false}, {2001, 1, false},
               {1600, 1600, false}, {256, 256, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.columns) + " x " + std::to_string(c.rows));
    SetUp();
    Typed(5);
    wellField.grid = GridSpec{c.columns, c.rows, 1, 1, 0, 0};
    EXPECT_EQ(GenerateGrid(wellField), c.generated);
    if (c.generated) {
      EXPECT_EQ(wellField.observationPointCount, 2000);
      const ObservationPoint& last = wellField.observationPoint(2000);
      EXPECT_EQ(last.name, "Grid# 2000");
      EXPECT_DOUBLE_EQ(last.x, c.columns - 1);
      EXPECT_DOUBLE_EQ(last.y, c.rows - 1);
    } else {
      EXPECT_EQ(wellField.observationPointCount, 5);
      EXPECT_EQ(wellField.observationPoint(1).name, "T1");
      EXPECT_EQ(wellField.observationLayout, ObservationLayout::Random);
    }
  }
}

TEST_F(GridTest, LeavingTheScreenGeneratesTheGrid) {
  Typed(5);
  EXPECT_TRUE(RunGrid("c3<Enter>r2<Enter>w100<Enter>h50<Enter>x1000<Enter>y2000<Enter><Esc>y"));
  EXPECT_EQ(wellField.grid, (GridSpec{3, 2, 100, 50, 1000, 2000}));
  EXPECT_EQ(wellField.observationPointCount, 6);
  EXPECT_EQ(wellField.observationPoint(6).name, "Grid# 6");
  EXPECT_DOUBLE_EQ(wellField.observationPoint(6).y, 2050);
  EXPECT_EQ(wellField.observationLayout, ObservationLayout::Grid);

  // A smaller grid defined earlier replaces typed wells when the user says
  // so; the slots behind the new count keep what they held.
  SetUp();
  Typed(5);
  wellField.grid = GridSpec{2, 2, 10, 10, 0, 0};
  EXPECT_TRUE(RunGrid("<Esc>y"));
  EXPECT_EQ(wellField.observationPointCount, 4);
  EXPECT_EQ(wellField.observationPoint(4).name, "Grid# 4");
  EXPECT_EQ(wellField.observationPoint(5).name, "T5");

  // No grid defined: nothing is generated and no box is shown.
  SetUp();
  Typed(2);
  const platform::Page before = vc.page();
  EXPECT_TRUE(RunGrid("<Esc>"));
  EXPECT_EQ(wellField.observationPointCount, 2);
  EXPECT_EQ(wellField.observationLayout, ObservationLayout::Random);
  EXPECT_EQ(vc.page().cells, before.cells);
}

TEST_F(GridTest, LeavingWithAHalfDefinedGridKeepsTheTypedPoints) {
  // Columns without rows, or rows without columns, is no grid: the typed
  // points stay as they are.
  const GridSpec halfDefined[] = {{3, 0, 100, 50, 0, 0}, {0, 4, 100, 50, 0, 0}};
  for (const GridSpec& grid : halfDefined) {
    SCOPED_TRACE(std::to_string(grid.columns) + " x " + std::to_string(grid.rows));
    SetUp();
    Typed(5);
    wellField.grid = grid;
    EXPECT_TRUE(RunGrid("<Esc>"));
    EXPECT_EQ(wellField.observationPointCount, 5);
    EXPECT_EQ(wellField.observationPoint(1).name, "T1");
    EXPECT_EQ(wellField.observationPoint(5).name, "T5");
    EXPECT_EQ(wellField.observationLayout, ObservationLayout::Random);
  }
}

// Typed points (read from a project, or typed since the grid was deleted)
// give way to the grid's cells only on Y; N keeps them and their layout.
// Cells that replace cells, and no points at all, are not asked about.
TEST_F(GridTest, LeavingAsksBeforeTheCellsReplaceTypedPoints) {
  const std::string question = "Replace the 3 typed observation wells with the 441 grid points? (Y/N)";
  struct Case {
    ObservationLayout layout;
    int typed;
    const char* keys;
    bool asked;
    int count;  // afterwards
  } cases[] = {
      {ObservationLayout::Random, 3, "<Esc>n", true, 3},
      {ObservationLayout::Unset, 3, "<Esc>xN", true, 3},  // other keys are ignored
      {ObservationLayout::Random, 3, "<Esc>Y", true, 441},
      {ObservationLayout::Grid, 3, "<Esc>", false, 441},
      {ObservationLayout::Random, 0, "<Esc>", false, 441},
  };
  for (const Case& c : cases) {
    SetUp();
    Typed(c.typed);
    wellField.observationLayout = c.layout;
    wellField.grid = GridSpec{21, 21, 10, 10, 0, 0};
    const std::string keys = c.keys;
    // The question while it waits: the script ends on it.
    EXPECT_EQ(!RunGrid(keys.substr(0, 5)), c.asked) << keys;
    EXPECT_EQ(Text(12, 1, 80).find(question) != std::string::npos, c.asked) << keys;
    SetUp();
    Typed(c.typed);
    wellField.observationLayout = c.layout;
    wellField.grid = GridSpec{21, 21, 10, 10, 0, 0};
    EXPECT_TRUE(RunGrid(keys)) << keys;
    EXPECT_EQ(wellField.observationPointCount, c.count) << keys;
    const bool kept = c.count == c.typed;
    EXPECT_EQ(wellField.observationLayout, kept ? c.layout : ObservationLayout::Grid) << keys;
    if (kept) {
      EXPECT_EQ(wellField.observationPoint(3).name, "T3") << keys;
    }
    EXPECT_EQ(wellField.grid, (GridSpec{21, 21, 10, 10, 0, 0})) << keys;
  }
}

TEST_F(GridTest, MoreThan2000CellsRefusedKeepingTheValuesAndThePoints) {
  Typed(5);
  EXPECT_FALSE(RunGrid("c41<Enter>r50<Enter>w1<Enter>h1<Enter><Esc>"));
  EXPECT_NE(Text(12, 1, 80).find("Error! There can not be more than 2000 grid cells. <press return>"),
            std::string::npos);
  EXPECT_EQ(wellField.grid, (GridSpec{41, 50, 1, 1, 0, 0}));
  EXPECT_EQ(wellField.observationPointCount, 5);
  EXPECT_EQ(wellField.observationPoint(1).name, "T1");
  // The next visit shows the values again.
  EXPECT_FALSE(RunGrid(""));
  EXPECT_EQ(Text(kFirstValueRow, kValueColumn, 9), "       41");
  EXPECT_EQ(Text(kFirstValueRow + 1, kValueColumn, 9), "       50");
  EXPECT_EQ(Text(kFirstValueRow + 2, kValueColumn, 9), "     1.00");
}

TEST_F(GridTest, DeleteRemovesEveryPointAndTheDefinition) {
  Typed(3);
  wellField.grid = GridSpec{2, 2, 10, 10, 0, 0};
  EXPECT_TRUE(RunGrid("dn<Esc>y"));  // N: the grid stays, and leaving makes its cells
  EXPECT_EQ(wellField.observationPointCount, 4);
  EXPECT_FALSE(RunGrid("d"));
  EXPECT_NE(Text(24, 1, 80).find("DELETE all grid observation well data that has been entered [Y or N]: "),
            std::string::npos);
  EXPECT_TRUE(RunGrid("dy<Esc>"));
  EXPECT_EQ(wellField.observationPointCount, 0);
  EXPECT_EQ(wellField.observationPoint(1).name, " ");
  EXPECT_EQ(wellField.grid, GridSpec{});
  EXPECT_EQ(wellField.observationLayout, ObservationLayout::Unset);
}

TEST_F(GridTest, ACountBeyondSixteenBitsIsKeptWhenItsFieldIsLeft) {
  // Counts are entered in 16 bits; one from elsewhere that does not fit is
  // not wrapped by passing through its field.
  wellField.grid = GridSpec{40000, 0, 1, 1, 0, 0};
  // The 16-bit bound it is offered at is out of range: the error box, then Esc.
  EXPECT_TRUE(RunGrid("c<Esc>c<Enter><Enter><Esc><Esc>"));
  EXPECT_EQ(wellField.grid.columns, 40000);
}

TEST_F(GridTest, FieldsOfferTheStoredValueWithTheDecimalsItNeeds) {
  // A spacing of 12.5 would start as "13" (0 decimals); it is offered as it
  // is, and passing through the field keeps it.
  wellField.grid = GridSpec{1, 1, 12.5, 1, -0.25, 0};
  EXPECT_FALSE(RunGrid("w"));
  EXPECT_EQ(Text(kFirstValueRow + 2, kValueColumn, 9), "     12.5");
  EXPECT_TRUE(RunGrid("w<Enter>x<Enter><Esc>"));
  EXPECT_DOUBLE_EQ(wellField.grid.spacingX, 12.5);
  EXPECT_DOUBLE_EQ(wellField.grid.firstCellX, -0.25);
}

TEST_F(GridTest, RangeMessagesOfTheFields) {
  struct Case {
    const char* keys;
    const char* message;
  } cases[] = {
      {"c0<Enter>", "Error in Range of values.  Must be =>   1 and <=1600  <PRESS RETURN>"},
      {"r1601<Enter>", "Error in Range of values.  Must be =>   1 and <=1600  <PRESS RETURN>"},
      {"w0.5<Enter>", "Error in Range of values.  Must be => 1 and <=1000000  <PRESS RETURN>"},
      {"h1000001<Enter>", "Error in Range of values.  Must be => 1 and <=1000000  <PRESS RETURN>"},
      {"x-1000001<Enter>", "Error in Range of values.  Must be =>  -1000000 and <=  1000000  <PRESS RETURN>"},
      {"y1000001<Enter>", "Error in Range of values.  Must be =>  -1000000 and <=  1000000  <PRESS RETURN>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    SetUp();
    EXPECT_FALSE(RunGrid(c.keys));
    // The 78 columns inside the box hold all but the last ">" of the origin's.
    EXPECT_NE(Text(13, 1, 80).find(std::string(c.message).substr(0, 78)), std::string::npos) << Text(13, 1, 80);
  }
}

}  // namespace
}  // namespace kelo
