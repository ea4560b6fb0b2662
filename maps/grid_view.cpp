/*
 * Works out the numbers behind a contour map: the range of the values, a round interval for it,
 * and the interval's multiples inside it. The functions keep no state; a range from RangeOf can be
 * passed to the other two.
 */
#include "maps/grid_view.h"

#include <charconv>
#include <cmath>

namespace kelo::maps {

std::string ShortestText(double v) {
  // The shortest form of a double takes at most 24 characters, so 32 suffice. No terminating zero
  // is written, hence the end pointer.
  char buffer[32];
  const auto r = std::to_chars(buffer, buffer + sizeof buffer, v);
  return std::string(buffer, r.ptr);
}

std::optional<ValueRange> RangeOf(const GridView& grid) {
  std::optional<ValueRange> range;
  const std::size_t cells = grid.geometry.cells();
  for (std::size_t i = 0; i < cells; ++i) {
    if (grid.isDewatered(i)) continue;
    const double v = grid.values[i];
    if (!range) {
      range = ValueRange{v, v};
    } else {
      range->min = std::min(range->min, v);
      range->max = std::max(range->max, v);
    }
  }
  return range;
}

double RoundInterval(const ValueRange& range) {
  const double span = range.max - range.min;
  // Written as a negation so that a NaN span is caught too.
  if (!(span > 0) || !std::isfinite(span)) return 1;
  // The round step nearest (by ratio) to a tenth of the range.
  const double rough = span / 10;
  // For a range of 0 to 70, rough is 7 and power 1; 5 is off by a ratio of 1.4 and 10 by 1.43, so
  // 5 wins.
  const double power = std::pow(10.0, std::floor(std::log10(rough)));
  double best = power;
  for (const double step : {1.0, 2.0, 2.5, 5.0, 10.0}) {
    if (std::fabs(std::log(step * power / rough)) < std::fabs(std::log(best / rough))) best = step * power;
  }
  return best;
}

std::optional<std::vector<double>> ContourLevels(const ValueRange& range, double interval, std::string& message) {
  if (!(interval > 0) || !std::isfinite(interval)) {
    message = "the contour interval must be a positive number of feet";
    return std::nullopt;
  }
  // Range 10 to 30 with interval 10 gives first = last = 2, so only level 20.
  const double first = std::floor(range.min / interval) + 1;
  const double last = std::ceil(range.max / interval) - 1;
  if (last - first + 1 > kMaxContourLevels) {
    message = "an interval of " + ShortestText(interval) + " ft gives more than " + std::to_string(kMaxContourLevels) +
              " contour lines; give a larger --interval";
    return std::nullopt;
  }
  std::vector<double> levels;
  for (double k = first; k <= last; ++k) {
    const double level = k * interval;
    // Rounding in the product could put a level on an end of the range, so it is tested again.
    if (level > range.min && level < range.max) levels.push_back(level);
  }
  return levels;
}

}  // namespace kelo::maps
