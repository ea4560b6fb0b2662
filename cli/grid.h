// The drawdown (or the water level) of a well field on a regular grid, for
// GIS and contouring programs, written as an ESRI ASCII grid. Not bound to
// the 2000 observation points of a project: a million cells is an ordinary
// request. The rows are computed on all cores, each row at once by the
// prepared well field of a run (PreparedWellField::RowDrawdowns).
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "wellfield/wellfield.h"

namespace kelo::cli {

struct GridExtent {
  double xMin = 0, yMin = 0, xMax = 0, yMax = 0;  // ft
};

// Cells are squares of `cell` ft; row 0 is the northernmost (largest y), as
// the ESRI grid stores it. The value of a cell is taken at its centre.
struct GridLayout {
  int columns = 0;
  int rows = 0;
  double xLower = 0;  // x of the left edge of the grid
  double yLower = 0;  // y of the bottom edge of the grid
  double cell = 0;

  double CentreX(int column) const { return xLower + (column + 0.5) * cell; }
  double CentreY(int row) const { return yLower + (rows - row - 0.5) * cell; }
  long long cells() const { return static_cast<long long>(columns) * rows; }
};

// Grids beyond this many cells are refused (the values and their text are
// held in memory).
inline constexpr long long kMaxGridCells = 25'000'000;

// The layout over `extent`, or, without one, over the pumping wells with a
// margin of a quarter of the larger side of their box (at least 10 cells):
// the grid starts at the lower left corner and has as many whole cells as
// cover the extent. Empty with a message when the cell size or the extent
// is unusable or the grid would be too large.
std::optional<GridLayout> LayoutGrid(const WellField& field, double cell, const std::optional<GridExtent>& extent,
                                     std::string& message);

// The time of the last time step of a run: stepDays added stepCount times.
double LastStepTime(const WellField& field);

struct GridValues {
  std::vector<double> values;  // rows * columns, row by row from the top
};

// What a cell holds: the drawdown (the water-table corrected one for an
// unconfined aquifer, the saturated thickness where it is dewatered), or,
// with an elevation, the elevation minus that drawdown, as in the X,Y,Z file.
struct GridRequest {
  double time = 0;  // days into the simulation
  std::optional<double> elevation;
  int threads = 0;  // 0: all cores
  // Called now and then from the calling thread with the rows done so far.
  std::function<void(int rowsDone)> progress;
};

// Computes every cell. Empty with a message when the project cannot be
// computed: no pumping well, no aquifer, or invalid aquifer data.
std::optional<GridValues> ComputeGrid(const WellField& field, const GridLayout& layout, const GridRequest& request,
                                      std::string& message);

// The ESRI ASCII grid: the header (ncols, nrows, xllcorner, yllcorner,
// cellsize, NODATA_value) and one line of values per row from the top, each
// value with 4 decimals; lines end with a line feed. Formatted on `threads`
// threads (0: all cores).
std::string FormatAsciiGrid(const GridLayout& layout, const GridValues& values, int threads = 0);

// The number of threads `threads` stands for: itself when above 0, else the
// number of cores.
int ThreadCount(int threads);

}  // namespace kelo::cli
