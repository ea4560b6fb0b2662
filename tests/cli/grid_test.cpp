#include "cli/grid.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>

#include "simulation/kernel.h"

namespace kelo::cli {
namespace {

WellField ThreeWells(AquiferType type) {
  WellField field;
  field.pumpingWellCount = 3;
  field.pumpingWell(1) = {1000, 1000, 500, 0, "PW-1"};
  field.pumpingWell(2) = {1600, 1300, 250, 10, "PW-2"};
  field.pumpingWell(3) = {1200, 400, -100, -2, "INJ"};  // injects, and starts 2 days into the run
  field.aquiferType = type;
  field.aquifer.transmissivity = 20000;
  field.aquifer.storage = 0.0005;
  field.aquifer.conductivity = 400;
  field.aquifer.thickness = 50;
  field.stepDays = 2.5;
  field.stepCount = 4;
  return field;
}

// The drawdown at one point as a run computes it: well by well, in list
// order, then the water-table correction.
double PointDrawdown(const WellField& field, double x, double y, double t) {
  const bool unconfined = field.aquiferType == AquiferType::Unconfined;
  const double transmissivity =
      unconfined ? field.aquifer.conductivity * field.aquifer.thickness : field.aquifer.transmissivity;
  double total = 0;
  for (int i = 1; i <= field.pumpingWellCount; ++i) {
    const PumpingWell& w = field.pumpingWell(i);
    total += *WellDrawdown(w.x, w.y, x, y, transmissivity, w.daysBefore, t, w.discharge, field.aquifer.storage);
  }
  return unconfined ? WaterTableDrawdown(total, field.aquifer.thickness).drawdown : total;
}

TEST(GridTest, EveryCellAgreesWithThePointKernel) {
  for (AquiferType type : {AquiferType::Confined, AquiferType::Unconfined}) {
    const WellField field = ThreeWells(type);
    std::string message;
    // A cell centre falls on the first well.
    const auto layout = LayoutGrid(field, 50, GridExtent{-25, -25, 2475, 1975}, message);
    ASSERT_TRUE(layout) << message;
    EXPECT_EQ(layout->columns, 50);
    EXPECT_EQ(layout->rows, 40);
    for (std::optional<double> elevation : {std::optional<double>{}, std::optional<double>{812.5}}) {
      GridRequest request;
      request.time = LastStepTime(field);
      request.elevation = elevation;
      request.threads = 4;
      const auto values = ComputeGrid(field, *layout, request, message);
      ASSERT_TRUE(values) << message;
      int far = 0;
      for (int row = 0; row < layout->rows; ++row)
        for (int column = 0; column < layout->columns; ++column) {
          double expected = PointDrawdown(field, layout->CentreX(column), layout->CentreY(row), 10.0);
          if (elevation) expected = *elevation - expected;
          const double got = values->values[static_cast<std::size_t>(row * layout->columns + column)];
          if (std::abs(got - expected) > 1e-12 * std::max(1.0, std::abs(expected))) ++far;
        }
      EXPECT_EQ(far, 0);
    }
  }
}

TEST(GridTest, TheSameOnAnyNumberOfThreads) {
  const WellField field = ThreeWells(AquiferType::Confined);
  std::string message;
  const auto layout = LayoutGrid(field, 7, std::nullopt, message);
  ASSERT_TRUE(layout) << message;
  GridRequest one;
  one.time = 3;
  one.threads = 1;
  GridRequest many = one;
  many.threads = 7;
  int lastReport = 0;
  many.progress = [&](int rows) {
    EXPECT_GE(rows, lastReport);
    lastReport = rows;
  };
  const auto a = ComputeGrid(field, *layout, one, message);
  const auto b = ComputeGrid(field, *layout, many, message);
  ASSERT_TRUE(a && b);
  EXPECT_EQ(a->values, b->values);
  EXPECT_EQ(lastReport, layout->rows);
  EXPECT_EQ(FormatAsciiGrid(*layout, *a, 1), FormatAsciiGrid(*layout, *b, 5));
}

TEST(GridTest, TheDefaultExtentCoversTheWellsWithAMargin) {
  const WellField field = ThreeWells(AquiferType::Confined);
  std::string message;
  // The wells span 600 x 900 ft: a margin of 225 ft on every side.
  const auto layout = LayoutGrid(field, 10, std::nullopt, message);
  ASSERT_TRUE(layout) << message;
  EXPECT_DOUBLE_EQ(layout->xLower, 775);
  EXPECT_DOUBLE_EQ(layout->yLower, 175);
  EXPECT_EQ(layout->columns, 105);
  EXPECT_EQ(layout->rows, 135);
  // At least 10 cells of margin.
  const auto coarse = LayoutGrid(field, 100, std::nullopt, message);
  ASSERT_TRUE(coarse);
  EXPECT_DOUBLE_EQ(coarse->xLower, 0);
  EXPECT_EQ(coarse->columns, 26);
}

TEST(GridTest, AnExtentOfPartCellsIsCoveredToItsEnd) {
  // The grid has as many cells as cover the extent: a part cell at the
  // right or top end counts as a whole one.
  const WellField field = ThreeWells(AquiferType::Confined);
  const struct {
    GridExtent extent;
    double cell;
    int columns, rows;
  } cases[] = {
      {{0, 0, 100, 50}, 10, 10, 5},       // whole cells
      {{0, 0, 105, 50}, 10, 11, 5},       // half a column more
      {{0, 0, 100, 50.5}, 10, 10, 6},     // a sliver of a row more
      {{-7, 3, 93.1, 33}, 10, 11, 3},     // off the origin
      {{0, 0, 0.5, 0.25}, 10, 1, 1},      // less than one cell
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.extent.xMax) + " x " + std::to_string(c.extent.yMax));
    std::string message;
    const auto layout = LayoutGrid(field, c.cell, c.extent, message);
    ASSERT_TRUE(layout) << message;
    EXPECT_EQ(layout->columns, c.columns);
    EXPECT_EQ(layout->rows, c.rows);
    EXPECT_DOUBLE_EQ(layout->xLower, c.extent.xMin);
    EXPECT_DOUBLE_EQ(layout->yLower, c.extent.yMin);
    EXPECT_GE(layout->xLower + layout->columns * layout->cell, c.extent.xMax);
    EXPECT_GE(layout->yLower + layout->rows * layout->cell, c.extent.yMax);
  }
}

TEST(GridTest, Refusals) {
  WellField field = ThreeWells(AquiferType::Confined);
  std::string message;
  EXPECT_FALSE(LayoutGrid(field, 0, std::nullopt, message));
  EXPECT_EQ(message, "the cell size must be a positive number of feet");
  EXPECT_FALSE(LayoutGrid(field, NAN, std::nullopt, message));
  EXPECT_FALSE(LayoutGrid(field, 10, GridExtent{0, 0, 0, 100}, message));
  EXPECT_EQ(message, "the extent must be XMIN YMIN XMAX YMAX with XMAX above XMIN and YMAX above YMIN");
  EXPECT_FALSE(LayoutGrid(field, 0.001, std::nullopt, message));
  EXPECT_NE(message.find("give a larger --cell or a smaller --extent"), std::string::npos) << message;

  const auto layout = LayoutGrid(field, 100, std::nullopt, message);
  ASSERT_TRUE(layout);
  GridRequest request;
  request.time = 1;
  field.aquifer.transmissivity = 0;
  EXPECT_FALSE(ComputeGrid(field, *layout, request, message));
  EXPECT_EQ(message, "Invalid Aquifer Data-Please check for zeros");
  field.aquiferType = AquiferType::None;
  EXPECT_FALSE(ComputeGrid(field, *layout, request, message));
  EXPECT_EQ(message, "the project has no aquifer");
  field.pumpingWellCount = 0;
  EXPECT_FALSE(LayoutGrid(field, 10, std::nullopt, message));
  EXPECT_EQ(message, "the project has no pumping wells to place the grid around; give --extent");
}

TEST(GridTest, EsriAsciiGridFromTheTopRowDown) {
  GridLayout layout;
  layout.columns = 3;
  layout.rows = 2;
  layout.xLower = -12.5;
  layout.yLower = 100;
  layout.cell = 25;
  GridValues values;
  values.values = {1.23456, 0, -0.00004, 1e9, 2, 3.5};
  EXPECT_EQ(FormatAsciiGrid(layout, values),
            "ncols 3\nnrows 2\nxllcorner -12.5\nyllcorner 100\ncellsize 25\nNODATA_value -9999\n"
            "1.2346 0.0000 -0.0000\n"
            "1e+09 2.0000 3.5000\n");          // too long for 4 decimals: the shortest form
  EXPECT_DOUBLE_EQ(layout.CentreY(0), 137.5);  // row 0 is the northern one
  EXPECT_DOUBLE_EQ(layout.CentreX(2), 50);
}

}  // namespace
}  // namespace kelo::cli
