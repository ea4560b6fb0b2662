// What the maps and the GIS layers are drawn from: a regular grid of values
// computed by the caller (the command line computes it with the kernel's row
// path, as `kelo grid` does), seen through this small interface so that
// nothing here depends on how the values were made.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kelo::maps {

// Square cells of `cell` ft; row 0 is the northernmost (largest y). A value
// belongs to the cell's centre.
struct GridGeometry {
  int columns = 0;
  int rows = 0;
  double xLower = 0;  // x of the left edge
  double yLower = 0;  // y of the bottom edge
  double cell = 0;

  double CentreX(int column) const { return xLower + (column + 0.5) * cell; }
  double CentreY(int row) const { return yLower + (rows - row - 0.5) * cell; }
  double xUpper() const { return xLower + columns * cell; }
  double yUpper() const { return yLower + rows * cell; }
  std::size_t cells() const { return static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows); }
};

struct GridView {
  GridGeometry geometry;
  const double* values = nullptr;           // cells(), row by row from the top
  const std::uint8_t* dewatered = nullptr;  // cells(), 1 where dewatered; none when null

  bool isDewatered(std::size_t index) const { return dewatered != nullptr && dewatered[index] != 0; }
};

struct ValueRange {
  double min = 0;
  double max = 0;
};

// The smallest and largest value of the cells that are not dewatered; empty
// when every cell is.
std::optional<ValueRange> RangeOf(const GridView& grid);

// A round contour interval (1, 2, 2.5 or 5 times a power of ten) that gives
// about ten contour lines over the range; 1 for an empty range.
double RoundInterval(const ValueRange& range);

// More levels than this are refused: the map would be black with lines.
inline constexpr int kMaxContourLevels = 200;

// The contour levels of `interval`: its multiples strictly inside the range
// (a level at the range's end would be a point, not a line), lowest first.
// Empty with a message when the interval is no positive number or gives more
// than kMaxContourLevels levels.
std::optional<std::vector<double>> ContourLevels(const ValueRange& range, double interval, std::string& message);

// The shortest text that reads back as `v` (1.5, 250, 0.002).
std::string ShortestText(double v);

}  // namespace kelo::maps
