#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "graph/plot.h"
#include "graphics/graphics.h"
#include "graphics/graphics_resources.h"

namespace kelo::test {
namespace {

using graphics::GraphicsScreen;
using graphics::HorizontalJustify;
using graphics::TextDirection;
using graphics::VerticalJustify;

// Distinct colours, so that every pixel tells what drew it.
constexpr GraphColours kColours{1, 2, 3, 4, 5};
constexpr int kMaxX = 639, kMaxY = 479;
constexpr int kAxisY = kMaxY - 50, kRightX = kMaxX - 20;

GraphData DataOf(const std::vector<GraphRecord>& records) {
  GraphData d;
  d.records = records;
  d.maxTime = d.maxDrawdown = 0;
  d.minTime = d.minDrawdown = 200000000;
  for (const GraphRecord& r : records) {
    d.maxTime = std::max(d.maxTime, r.time);
    d.minTime = std::min(d.minTime, r.time);
    d.maxDrawdown = std::max(d.maxDrawdown, r.drawdown);
    d.minDrawdown = std::min(d.minDrawdown, r.drawdown);
  }
  d.loaded = true;
  return d;
}

// Times 1 to 10 days, drawdowns rising from 2 to 20 ft.
GraphData Rising() {
  std::vector<GraphRecord> r;
  for (int t = 1; t <= 10; ++t) r.push_back({double(t), 2.0 * t});
  return DataOf(r);
}

class PlotTest : public ::testing::Test {
 protected:
  std::unique_ptr<GraphicsScreen> Plot(const GraphData& data, bool yReversed, std::string_view title = "") {
    auto g = std::make_unique<GraphicsScreen>();
    g->setColour(9);
    g->line(0, 100, 639, 100);  // left over from an earlier picture
    PlotGraph(*g, data, title, yReversed, kColours);
    return g;
  }
};

// Is `text`, drawn alone in the given style at (x, y), part of the plot in
// `colour`? Every pixel it inks must be there.
::testing::AssertionResult DrawnAt(const GraphicsScreen& g, int font, TextDirection direction, int size,
                                   HorizontalJustify h, VerticalJustify v, int x, int y, const std::string& text,
                                   int colour) {
  auto alone = std::make_unique<GraphicsScreen>();
  alone->setTextStyle(font, direction, size);
  alone->setTextJustify(h, v);
  alone->setColour(colour);
  alone->text(x, y, text);
  int inked = 0;
  for (int py = 0; py <= kMaxY; ++py)
    for (int px = 0; px <= kMaxX; ++px) {
      if (alone->pixel(px, py) == 0) continue;
      ++inked;
      if (g.pixel(px, py) != colour)
        return ::testing::AssertionFailure() << "\"" << text << "\" lacks pixel (" << px << ", " << py << ")";
    }
  if (inked == 0) return ::testing::AssertionFailure() << "\"" << text << "\" inks nothing";
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult AxisNumberAt(const GraphicsScreen& g, int x, int y, const std::string& text) {
  return DrawnAt(g, graphics::kSmallFontNumber, TextDirection::Horizontal, 4, HorizontalJustify::Centre,
                 VerticalJustify::Centre, x, y, text, kColours.text);
}

TEST(AxisMultiplier, LargestPowerOfTenTheValueExceeds) {
  struct Case {
    double value;
    const char* label;
    const char* expected;
  } cases[] = {
      {100, "1", "10"},          {100.5, "1", "100"},      {5e9, "1", "1000000"}, {1.5, "1", "1"},
      {10, "1", "1"},            {10.01, "1", "10"},       {999999, "1", "100000"},
      {1, "1", "1"},             {0.5, "1", "1"},          {0, "1", "1"},
      {1, "100", "100"},         {-20, "10", "10"},        {250, "10", "100"},
  };
  for (const Case& c : cases) EXPECT_EQ(AxisMultiplier(c.value, c.label), c.expected) << c.value << " " << c.label;
}

TEST_F(PlotTest, FrameGridTitleAndAxisTitles) {
  const auto g = Plot(Rising(), true, "Well 7");
  // Screen border and plot-area frame (away from where the curve runs).
  for (auto [x, y] : {std::pair{0, 0}, {kMaxX, 0}, {0, kMaxY}, {kMaxX, kMaxY}, {320, 0}, {0, 240}, {320, kMaxY}})
    EXPECT_EQ(g->pixel(x, y), kColours.border) << x << "," << y;
  for (auto [x, y] : {std::pair{60, 200}, {kRightX, 200}, {300, 30}, {300, kAxisY}})
    EXPECT_EQ(g->pixel(x, y), kColours.border) << x << "," << y;
  EXPECT_EQ(g->pixel(61, 100), 0);  // the earlier picture was cleared
  // 14 dotted time grid lines reaching 5 pixels below the axis; 10 drawdown
  // lines from 3 pixels left of it. Dotted: on, off, off from the first end.
  for (int i = 1; i <= 14; ++i) {
    const int x = 60 + static_cast<int>(std::nearbyint(559.0 / 15 * i));
    EXPECT_EQ(g->pixel(x, kMaxY - 45), kColours.grid) << i;
    EXPECT_EQ(g->pixel(x, kMaxY - 46), 0) << i;
    EXPECT_EQ(g->pixel(x, kMaxY - 48), kColours.grid) << i;
    EXPECT_EQ(g->pixel(x - 1, kMaxY - 45), 0) << i;
  }
  for (int i = 1; i <= 10; ++i) {
    const int y = kAxisY - static_cast<int>(std::nearbyint(399.0 / 11 * i));
    EXPECT_EQ(g->pixel(57, y), kColours.grid) << i;
    EXPECT_EQ(g->pixel(58, y), 0) << i;
    EXPECT_EQ(g->pixel(56, y), 0) << i;
  }
  const int x0 = 60 + static_cast<int>(std::nearbyint(559.0 / 15));
  EXPECT_EQ(g->pixel(x0 + 1, 200), 0);  // no grid line between them

  using graphics::kBitmapFontNumber;
  EXPECT_TRUE(DrawnAt(*g, kBitmapFontNumber, TextDirection::Horizontal, 1, HorizontalJustify::Left,
                      VerticalJustify::Top, (kMaxX - 8 * 6) / 2, 2, "Well 7", kColours.text));
  // maxTime 10 does not exceed 10: the label stays "1"; 20 ft gives "10".
  EXPECT_TRUE(DrawnAt(*g, kBitmapFontNumber, TextDirection::Horizontal, 1, HorizontalJustify::Left,
                      VerticalJustify::Top, (kMaxX - 8 * 15) / 2, kMaxY - 12, "Time (days) x 1", kColours.text));
  EXPECT_TRUE(DrawnAt(*g, kBitmapFontNumber, TextDirection::Vertical, 1, HorizontalJustify::Centre,
                      VerticalJustify::Top, 5, (kMaxY - 8 * 18) / 2, "DrawDown (ft) x 10", kColours.text));
}

TEST_F(PlotTest, AxisNumbersAndTheCurveInBothDirections) {
  for (bool reversed : {true, false}) {
    SCOPED_TRACE(reversed ? "reversed" : "not reversed");
    const auto g = Plot(Rising(), reversed);
    // Time numbers 1.00 to 10.00 in steps of 0.60.
    EXPECT_TRUE(AxisNumberAt(*g, 60, kMaxY - 40, "1.00"));
    EXPECT_TRUE(AxisNumberAt(*g, 60 + 37, kMaxY - 40, "1.60"));
    EXPECT_TRUE(AxisNumberAt(*g, kRightX, kMaxY - 40, "10.00"));
    // Drawdown numbers 0.20 to 2.00 (multiplier 10): the smallest at the
    // bottom when reversed, at the top otherwise.
    EXPECT_TRUE(AxisNumberAt(*g, 40, reversed ? kAxisY : 30, "0.20"));
    EXPECT_TRUE(AxisNumberAt(*g, 40, reversed ? 30 : kAxisY, "2.00"));
    // The curve runs from corner to corner of the plot area.
    const int firstY = reversed ? kAxisY : 30, lastY = reversed ? 30 : kAxisY;
    EXPECT_EQ(g->pixel(60, firstY), kColours.plot);
    EXPECT_EQ(g->pixel(kRightX, lastY), kColours.plot);
    EXPECT_EQ(g->pixel(60 + 248, reversed ? kAxisY - 177 : 30 + 177), kColours.plot);  // through (5, 10)
    EXPECT_EQ(g->pixel(60, lastY), kColours.border);
  }
}

TEST_F(PlotTest, TheCurveFollowsFileOrder) {
  // Out and back: the second segment returns to the start.
  const auto g = Plot(DataOf({{0, 1}, {10, 2}, {0, 1}, {0, 3}}), false);
  EXPECT_EQ(g->pixel(60, 30), kColours.plot);
  EXPECT_EQ(g->pixel(kRightX, 30 + 200), kColours.plot);  // (10, 2) half way down
  EXPECT_EQ(g->pixel(60, kAxisY), kColours.plot);        // (0, 3) at the bottom
  EXPECT_EQ(g->pixel(60, 200), kColours.plot);           // the last segment along the axis
}

TEST_F(PlotTest, MultipliersDivideTheNumbers) {
  // 250 days give "100": the numbers run to 2.50.
  const auto g = Plot(DataOf({{10, 500}, {250, 5000}}), true);
  EXPECT_TRUE(AxisNumberAt(*g, 60, kMaxY - 40, "0.10"));
  EXPECT_TRUE(AxisNumberAt(*g, kRightX, kMaxY - 40, "2.50"));
  EXPECT_TRUE(AxisNumberAt(*g, 40, 30, "5.00"));  // 5000 ft with "1000"
  EXPECT_TRUE(DrawnAt(*g, graphics::kBitmapFontNumber, TextDirection::Horizontal, 1, HorizontalJustify::Left,
                      VerticalJustify::Top, (kMaxX - 8 * 17) / 2, kMaxY - 12, "Time (days) x 100", kColours.text));
}

TEST_F(PlotTest, ShortRunsFlatAxesAndExtremeValuesDrawInsideTheArea) {
  struct Case {
    const char* what;
    std::vector<GraphRecord> records;
  } cases[] = {
      {"a run of less than a day", {{0.01, 0.5}, {0.5, 0.9}}},
      {"all times equal", {{3, 1}, {3, 2}}},
      {"all drawdowns equal", {{1, 2}, {5, 2}}},
      {"one record", {{0, 4}}},
      {"the ends of a double", {{-DBL_MAX, -DBL_MAX}, {DBL_MAX, DBL_MAX}}},
      {"the largest value only", {{DBL_MAX, DBL_MAX}, {DBL_MAX, DBL_MAX}}},
      {"the tiniest span", {{1, 1}, {1 + DBL_EPSILON, 1 + DBL_EPSILON}}},
      {"subnormal values", {{0, 0}, {4.9e-324, 4.9e-324}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto g = Plot(DataOf(c.records), false);
    // The curve (or the point of a single record) keeps to the plot area.
    for (int y = 0; y <= kMaxY; ++y)
      for (int x = 0; x <= kMaxX; ++x)
        if (g->pixel(x, y) == kColours.plot) {
          ASSERT_TRUE(x >= 60 && x <= kRightX && y >= 30 && y <= kAxisY) << x << "," << y;
        }
  }
  // A run of less than a day keeps the multiplier 1.
  const auto g = Plot(DataOf(cases[0].records), false);
  EXPECT_TRUE(AxisNumberAt(*g, kRightX, kMaxY - 40, "0.50"));
  EXPECT_TRUE(AxisNumberAt(*g, 40, kAxisY, "0.90"));
  // A flat time axis runs around its one value: 1.50 to 4.50.
  const auto flat = Plot(DataOf(cases[1].records), false);
  EXPECT_TRUE(AxisNumberAt(*flat, 60, kMaxY - 40, "1.50"));
  EXPECT_TRUE(AxisNumberAt(*flat, kRightX, kMaxY - 40, "4.50"));
  EXPECT_EQ(flat->pixel(60 + 280, 100), kColours.plot);  // 279.5 rounds to even
}

TEST(DisplayFamily, FromTheDetectedDriver) {
  using enum DisplayFamily;
  for (int driver : {1, 2, 7, 8, 10}) EXPECT_EQ(FamilyOfDriver(driver, EgaVgaFamily), CgaFamily) << driver;
  for (int driver : {3, 4, 5, 9}) EXPECT_EQ(FamilyOfDriver(driver, CgaFamily), EgaVgaFamily) << driver;
  EXPECT_EQ(FamilyOfDriver(6, CgaFamily), CgaFamily);
  EXPECT_EQ(FamilyOfDriver(6, EgaVgaFamily), EgaVgaFamily);
}

}  // namespace
}  // namespace kelo::test
