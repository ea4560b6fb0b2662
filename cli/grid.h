// The drawdown (or the water level) of a well field on a regular grid, for
// GIS and contouring programs, written as an ESRI ASCII grid. Not bound to
// the 2000 observation points of a project: a million cells is an ordinary
// request. The cells are computed on all cores, a row (or a stretch of one)
// at once by the prepared well field of a run (PreparedWellField::RowDrawdowns),
// and written as they are done.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/staged_file.h"
#include "simulation/kernel.h"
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

// Grids beyond this many cells are refused (a caller may hold every value in
// memory).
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

// Whether every one of the n values is a finite number. A grid holding an
// infinity or a NaN (a transmissivity near 0 with no storage, two wells at
// one place pumping and injecting near the largest double) comes from
// invalid aquifer data and is refused as a run refuses it.
bool AllFinite(const double* values, std::size_t n);

// The grid of a project set up once (the wells prepared for the kernel, the
// cells' x), after which any stretch of cells can be computed into a
// caller's buffer, from any number of threads at once.
class GridComputation {
 public:
  // Empty with a message when the project cannot be computed: no pumping
  // well, no aquifer, or invalid aquifer data.
  static std::optional<GridComputation> Prepare(const WellField& field, const GridLayout& layout,
                                                const GridRequest& request, std::string& message);

  const GridLayout& layout() const { return layout_; }

  // The cells first .. first + count - 1, counted row by row from the top
  // left (the cell of row r and column c is r * columns + c), into out.
  // False, with out unspecified, when a value is not finite: the project's
  // aquifer data are invalid (kInvalidAquiferText says so).
  bool Cells(long long first, long long count, double* out) const;

 private:
  GridComputation(const GridLayout& layout, const GridRequest& request, double transmissivity, double storage);

  GridLayout layout_;
  PreparedWellField prepared_;
  std::vector<double> xs_;  // the cell centres' x, the same for every row
  double time_ = 0;
  std::optional<double> elevation_;
  bool unconfined_ = false;
  double thickness_ = 0;
};

// Computes every cell into memory, on request.threads threads. Empty with a
// message when the project cannot be computed (as GridComputation says).
std::optional<GridValues> ComputeGrid(const WellField& field, const GridLayout& layout, const GridRequest& request,
                                      std::string& message);

// The ESRI ASCII grid: the header (ncols, nrows, xllcorner, yllcorner,
// cellsize, NODATA_value) and one line of values per row from the top, each
// value with 4 decimals (one too long for that, beyond about 1E7 ft, in the
// shortest form that reads back); lines end with a line feed.
std::string FormatAsciiGrid(const GridLayout& layout, const GridValues& values);

// The same text written to `sink` piece by piece, from values already in
// memory (computed once for several outputs). False when the sink did not
// take the bytes.
bool WriteAsciiGrid(const GridLayout& layout, const GridValues& values, platform::ByteSink& sink);

enum class GridEnd {
  Completed,
  InvalidAquifer,  // a value was not finite; what reached the sink is to be discarded
  WriteFailed,     // the sink did not take the bytes
};

// Computes the grid on `threads` threads (0: all cores) and writes it to
// `sink` as FormatAsciiGrid writes it, block by block in order, each as soon
// as the blocks before it are written, by the thread that finished the block
// that was due (the calling thread computes and writes as the others do).
// The memory held is bounded whatever the size of the grid: a block's values
// a thread and the texts waiting for their turn (some 32 MB of room, about a
// third of it ever touched). `progress` (if given) is called from the calling
// thread with the rows written so far. On InvalidAquifer
// or WriteFailed the writing stops at once; the caller discards the output.
GridEnd WriteAsciiGrid(const GridComputation& grid, int threads, platform::ByteSink& sink,
                       const std::function<void(int rowsDone)>& progress = {});

// The largest number of threads a grid is computed on (--threads).
inline constexpr int kMaxGridThreads = 1024;

// The number of threads `threads` stands for: itself when above 0, else the
// number of cores.
int ThreadCount(int threads);

}  // namespace kelo::cli
