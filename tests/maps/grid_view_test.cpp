/*
 * Checks how a map's range of values is turned into contour levels and how the bands between those
 * levels are coloured. A range gives a round interval, the range and interval give the levels, and
 * the levels give one colour more than there are levels. The tests call these steps with plain
 * numbers, so no map has to be computed.
 */
#include "maps/grid_view.h"

#include <gtest/gtest.h>

#include <cmath>

#include "maps/map.h"

namespace kelo::maps {
namespace {

TEST(ContourLevelsTest, MultiplesOfTheIntervalStrictlyInsideTheRange) {
  struct Case {
    ValueRange range;
    double interval;
    std::vector<double> levels;
  };
  const Case cases[] = {
      {{0, 10}, 2.5, {2.5, 5, 7.5}},     // the ends are points, not lines
      {{0.1, 9.9}, 2.5, {2.5, 5, 7.5}},  //
      {{-3.2, 4.1}, 2, {-2, 0, 2, 4}},   // an injection well's mound and the line of no drawdown
      {{31.6, 33}, 5, {}},               // no multiple inside
      {{7, 7}, 1, {}},                   // a flat field
  };
  for (const Case& c : cases) {
    std::string message;
    const auto levels = ContourLevels(c.range, c.interval, message);
    ASSERT_TRUE(levels) << message;
    EXPECT_EQ(*levels, c.levels) << c.range.min << " " << c.range.max;
  }
  std::string message;
  // Levels 1 to 999 would be needed here, far above the limit of 200.
  EXPECT_FALSE(ContourLevels({0, 1000}, 1, message));
  EXPECT_EQ(message, "an interval of 1 ft gives more than 200 contour lines; give a larger --interval");
  EXPECT_FALSE(ContourLevels({0, 10}, 0, message));
}

TEST(ContourLevelsTest, TheRoundIntervalGivesAboutTenLines) {
  for (const ValueRange range : {ValueRange{0, 91.2}, ValueRange{30.8, 91.2}, ValueRange{0, 0.37}, ValueRange{-12, 140},
                                 ValueRange{0, 1}, ValueRange{0, 7300}}) {
    const double interval = RoundInterval(range);
    std::string message;
    const auto levels = ContourLevels(range, interval, message);
    ASSERT_TRUE(levels);
    EXPECT_GE(levels->size(), 6u) << range.max << " " << interval;
    EXPECT_LE(levels->size(), 16u) << range.max << " " << interval;
    // Divides out the power of ten: an interval of 20 has exponent 1 and leaves 2.
    const double mantissa = interval / std::pow(10.0, std::floor(std::log10(interval)));
    EXPECT_TRUE(mantissa == 1 || mantissa == 2 || mantissa == 2.5 || mantissa == 5) << interval;
  }
}

TEST(BandColoursTest, PaleToDeepBlueAndWarmBelowZero) {
  const auto down = BandColours({5, 10, 15});
  ASSERT_EQ(down.size(), 4u);
  // Colours are packed with red in the high byte and blue in the low one, so a positive result
  // means more blue than red.
  auto blue = [](unsigned c) { return static_cast<int>(c & 255) - static_cast<int>(c >> 16); };
  auto light = [](unsigned c) { return (c >> 16) + ((c >> 8) & 255) + (c & 255); };
  for (std::size_t i = 1; i < down.size(); ++i) EXPECT_LT(light(down[i]), light(down[i - 1])) << i;
  EXPECT_GT(blue(down.back()), 50);
  const auto mound = BandColours({-4, -2, 0, 2});
  ASSERT_EQ(mound.size(), 5u);
  // Four levels bound five bands, and the first three lie below zero: under -4, -4 to -2 and -2 to
  // 0.
  for (std::size_t i = 0; i < 3; ++i) EXPECT_LT(blue(mound[i]), 0) << i;  // red over blue
  EXPECT_LT(light(mound[0]), light(mound[2]));                            // deeper the further below
  // The first band above zero starts the blue scale afresh, whatever number of warm bands precede
  // it.
  EXPECT_EQ(mound[3], down[0]);
}

}  // namespace
}  // namespace kelo::maps
