// The grid of observation points: its screen edits the grid definition and,
// when left with a grid defined, generates one observation point per cell.
#include <cstdint>
#include <string>

#include "editors/editors.h"
#include "editors/form_values.h"
#include "menu/navigation.h"
#include "screen/field.h"
#include "screen/screen.h"
#include "screen/windows.h"
#include "wellfield/wellfield.h"

namespace kelo {

namespace {

constexpr int kValueColumn = 49;
constexpr int kMaxCells = kMaxObservationPoints;

void ReadCells(int row, int& count, std::uint8_t& fieldExit) { ReadCount({row, kValueColumn}, 1, 1600, 9, count, fieldExit); }

void ReadSpacing(int row, double& value, std::uint8_t& fieldExit) {
  ReadNumber({row, kValueColumn}, 1, 1000000, 1, 9, 0, 9, value, "", fieldExit);
}

void ReadOrigin(int row, double& value, std::uint8_t& fieldExit) {
  ReadNumber({row, kValueColumn}, -1000000, 1000000, 9, 9, 0, 9, value, "", fieldExit);
}

// Asks before the grid's cells take the place of typed observation points
// (read from a project as typed, or typed since the grid was deleted); true
// when they are to stay. A grid too large to generate is not asked about:
// it changes nothing.
bool KeepTypedPoints(const WellField& f) {
  if (f.observationLayout == ObservationLayout::Grid || f.observationPointCount < 1) return false;
  const long long cells = static_cast<long long>(f.grid.columns) * static_cast<long long>(f.grid.rows);
  if (cells > kMaxCells) return false;
  const int typed = f.observationPointCount;
  const std::string question = "Replace the " + std::to_string(typed) + " typed observation well" +
                               (typed == 1 ? "" : "s") + " with the " + std::to_string(cells) + " grid point" +
                               (cells == 1 ? "" : "s") + "? (Y/N)";
  return !AskYesNo(1, 11, 80, 13, question);
}

}  // namespace

bool GenerateGrid(WellField& f) {
  const GridSpec& g = f.grid;
  // In 64 bits, so that no product of the entry ranges wraps below the limit.
  const long long cells = static_cast<long long>(g.columns) * static_cast<long long>(g.rows);
  if (cells > kMaxCells) return false;
  f.observationPointCount = 0;
  for (int i = 1; i <= g.rows; ++i) {
    for (int j = 1; j <= g.columns; ++j) {
      const int n = ++f.observationPointCount;
      ObservationPoint& p = f.observationPoint(n);
      p.x = g.firstCellX + (j - 1) * g.spacingX;
      p.y = g.firstCellY + (i - 1) * g.spacingY;
      p.name = "Grid# ";
      p.name += std::to_string(n);
    }
  }
  f.observationLayout = ObservationLayout::Grid;
  return true;
}

void DeleteGrid(WellField& f) {
  if (!AskYesNo(1, 23, 80, 25, "DELETE all grid observation well data that has been entered [Y or N]: ")) return;
  ClearObservationPoints(f, 1, f.observationPointCount);
  f.observationPointCount = 0;
  f.grid = GridSpec{};
  f.observationLayout = ObservationLayout::Unset;
}

void EditGrid(PickList& form, const EditorContext& editing) {
  GridSpec& g = editing.field.grid;
  std::uint8_t& exit = editing.fieldExit;
  PickListWindow window(form, "");
  for (bool done = false; !done;) {
    ShowValue({1, kValueColumn}, 'I', g.columns, 9, 0);
    ShowValue({2, kValueColumn}, 'I', g.rows, 9, 0);
    ShowValue({3, kValueColumn}, 'R', g.spacingX, 9, 2);
    ShowValue({4, kValueColumn}, 'R', g.spacingY, 9, 2);
    ShowValue({5, kValueColumn}, 'R', g.firstCellX, 9, 2);
    ShowValue({6, kValueColumn}, 'R', g.firstCellY, 9, 2);
    switch (RunPickList(form, editing.startDirectory)) {
      case 0: ReadCells(1, g.columns, exit); break;
      case 1: ReadCells(2, g.rows, exit); break;
      case 2: ReadSpacing(3, g.spacingX, exit); break;
      case 3: ReadSpacing(4, g.spacingY, exit); break;
      case 4: ReadOrigin(5, g.firstCellX, exit); break;
      case 5: ReadOrigin(6, g.firstCellY, exit); break;
      case 6: DeleteGrid(editing.field); break;
      default: done = true; break;  // Esc, or a line the screen does not know
    }
  }
  // Leaving with a grid defined generates it afresh; a refused grid keeps
  // its definition and leaves the points. Typed points are replaced only
  // when the user says so: N keeps them and their layout.
  if (g.columns >= 1 && g.rows >= 1 && KeepTypedPoints(editing.field)) return;
  if (g.columns >= 1 && g.rows >= 1) {
    ScopedWindow box(FrameStyle::SingleFrame, Attr(SystemStatusBox), Attr(SystemStatusText), "", 30, 11, 50, 13);
    WriteLine({1, 1}, Attr(SystemStatusText), "  Setting up Grid");
    if (!GenerateGrid(editing.field)) MessageBox(1, 11, 80, 13, "Error! There can not be more than 2000 grid cells. <press return>");
  }
}

}  // namespace kelo
