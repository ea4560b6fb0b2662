#include "cli/grid.h"

#include <gtest/gtest.h>

#include <atomic>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "simulation/kernel.h"
#include "support/test_support.h"

namespace kelo::cli {
namespace {

using kelo::test::StringSink;

// A small deterministic generator, the same draws on every run.
class Lcg {
 public:
  double Next() {
    state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<double>(state_ >> 11) * 0x1.0p-53;
  }
  double Between(double lo, double hi) { return lo + (hi - lo) * Next(); }

 private:
  std::uint64_t state_ = 2026;
};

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

// The grid text as it was first written, value by value with std::to_chars:
// what the streamed output must match byte for byte.
std::string ReferenceText(const GridLayout& layout, const std::vector<double>& values) {
  auto number = [](double v) {
    char buffer[64];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v);
    return std::string(buffer, ec == std::errc() ? end : buffer);
  };
  std::string text = "ncols " + std::to_string(layout.columns) + "\nnrows " + std::to_string(layout.rows) +
                     "\nxllcorner " + number(layout.xLower) + "\nyllcorner " + number(layout.yLower) + "\ncellsize " +
                     number(layout.cell) + "\nNODATA_value -9999\n";
  char buffer[512];
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (i % static_cast<std::size_t>(layout.columns) != 0) text += ' ';
    const double v = values[i] == 0 ? 0.0 : values[i];
    auto r = std::to_chars(buffer, buffer + 32, v, std::chars_format::fixed, 4);
    if (r.ec != std::errc() || r.ptr - buffer > 11) r = std::to_chars(buffer, buffer + sizeof buffer, v);
    text.append(buffer, r.ptr);
    if ((i + 1) % static_cast<std::size_t>(layout.columns) == 0) text += '\n';
  }
  return text;
}

// Values where fixed-point writers go wrong: ties at the fifth decimal (the
// exact binary value decides, a tie to even), the carry into a new digit,
// the change to the shortest form at 12 characters, negative zero, tiny
// negatives, and a spread of magnitudes.
TEST(GridTest, EveryValueIsWrittenAsToCharsWritesIt) {
  std::vector<double> values = {0.03125,
                                -0.03125,
                                1.03125,
                                2.96875,
                                0.00005,
                                0.00015,
                                -0.00005,
                                9.99995,
                                99999.99995,
                                -99999.99995,
                                999999.9999,
                                999999.99995,
                                -999999.99994,
                                1234567.8901,
                                -0.0,
                                -1e-300,
                                5e-324,
                                1e300,
                                -1.7976931348623157e308,
                                0.5,
                                1e-4,
                                123.45675,
                                42};
  Lcg random;
  for (int i = 0; i < 20000; ++i) {
    const double magnitude = std::pow(10.0, random.Between(-6, 8));
    values.push_back((random.Next() < 0.5 ? -1 : 1) * magnitude * random.Next());
    // Multiples of 1/32 and of 1E-4 near ties of the fifth decimal.
    values.push_back(std::floor(random.Between(-4e6, 4e6)) / 32);
    values.push_back(std::nextafter((std::floor(random.Between(0, 1e8)) + 0.5) * 1e-4, random.Next() < 0.5 ? 0 : 1e9));
  }
  GridLayout layout;
  layout.columns = 7;
  layout.rows = static_cast<int>(values.size() / 7);
  layout.cell = 1;
  values.resize(static_cast<std::size_t>(layout.cells()));
  EXPECT_EQ(FormatAsciiGrid(layout, GridValues{values}), ReferenceText(layout, values));
}

// The grid streamed to a sink block by block, on one thread and on many,
// and the text of values held in memory, are byte for byte the reference
// text of the computed values: grids of 1 and
// 7 cells, odd shapes (a row longer than a block, a single column), and a
// million cells.
TEST(GridTest, StreamedTextIsTheReferenceText) {
  struct Shape {
    double cell;
    GridExtent extent;
  };
  const Shape shapes[] = {
      {5000, {0, 0, 100, 100}},        // 1 cell
      {100, {900, 1000, 1600, 1100}},  // 7 x 1
      {3, {0, 995, 2991, 1004}},       // 997 x 3: rows split between blocks
      {7.5, {1000, 0, 1007.5, 1500}},  // a single column of 200
      {13, {-17, 23, 1283, 1000}},     // 100 x 76, edges off the cells
      {2, {0, 0, 2000, 2000}},         // 1000 x 1000
  };
  for (AquiferType type : {AquiferType::Confined, AquiferType::Unconfined}) {
    const WellField field = ThreeWells(type);
    for (const Shape& shape : shapes) {
      std::string message;
      const auto layout = LayoutGrid(field, shape.cell, shape.extent, message);
      ASSERT_TRUE(layout) << message;
      GridRequest request;
      request.time = 2.75;
      request.elevation = type == AquiferType::Unconfined ? std::optional<double>(812.5) : std::nullopt;
      const auto values = ComputeGrid(field, *layout, request, message);
      ASSERT_TRUE(values) << message;
      const std::string expected = ReferenceText(*layout, values->values);
      StringSink fromValues;
      ASSERT_TRUE(WriteAsciiGrid(*layout, *values, fromValues));
      EXPECT_TRUE(fromValues.text == expected) << layout->columns << " x " << layout->rows << " from values";
      const auto grid = GridComputation::Prepare(field, *layout, request, message);
      ASSERT_TRUE(grid) << message;
      for (int threads : {1, 5, 0}) {
        StringSink sink;
        int lastReport = -1;
        ASSERT_EQ(WriteAsciiGrid(*grid, threads, sink, [&](int rows) { lastReport = rows; }), GridEnd::Completed);
        EXPECT_TRUE(sink.text == expected) << layout->columns << " x " << layout->rows << " on " << threads;
        EXPECT_EQ(lastReport, layout->rows);
      }
    }
  }
}

// A sink that fails once it has taken `limit` bytes.
class FailingSink : public platform::ByteSink {
 public:
  explicit FailingSink(std::size_t limit) : limit_(limit) {}
  bool write(std::string_view bytes) override {
    if (taken + bytes.size() > limit_) {
      ++failures;
      return false;
    }
    taken += bytes.size();
    return true;
  }
  std::size_t taken = 0;
  int failures = 0;

 private:
  std::size_t limit_;
};

// A sink that throws when another thread than the test's writes to it.
struct ThrowingSink : platform::ByteSink {
  bool write(std::string_view) override {
    if (thrown) ++afterThrow;
    if (std::this_thread::get_id() != caller) {
      thrown = true;
      throw std::runtime_error("sink");
    }
    return true;
  }
  std::thread::id caller = std::this_thread::get_id();
  std::atomic<bool> thrown{false};
  std::atomic<int> afterThrow{0};
};

// A failed write, and an exception in a thread other than the caller's,
// stop every thread: nothing is written after them, the failure is
// returned and the exception reaches the caller instead of ending the
// program.
TEST(GridTest, StreamingStopsAtTheFirstFailure) {
  const WellField field = ThreeWells(AquiferType::Confined);
  std::string message;
  const auto layout = LayoutGrid(field, 2, GridExtent{0, 0, 2000, 2000}, message);
  ASSERT_TRUE(layout);
  GridRequest request;
  request.time = 1;
  const auto grid = GridComputation::Prepare(field, *layout, request, message);
  ASSERT_TRUE(grid);
  FailingSink failing(1 << 20);
  EXPECT_EQ(WriteAsciiGrid(*grid, 4, failing), GridEnd::WriteFailed);
  EXPECT_EQ(failing.failures, 1);
  EXPECT_LE(failing.taken, std::size_t{1} << 20);
  ThrowingSink throwing;
  EXPECT_THROW(WriteAsciiGrid(*grid, 4, throwing), std::runtime_error);
  EXPECT_EQ(throwing.afterThrow, 0);
}

// Projects whose drawdowns are not finite numbers are refused as a run
// refuses them, whether the values are computed into memory or streamed:
// a transmissivity so small (with no storage) that every drawdown is
// infinite, and two wells
// at one place whose discharges overflow the total.
TEST(GridTest, ValuesThatAreNotFiniteAreInvalidAquiferData) {
  WellField tiny = ThreeWells(AquiferType::Confined);
  tiny.aquifer.transmissivity = 1e-310;
  tiny.aquifer.storage = 0;
  WellField opposite = ThreeWells(AquiferType::Confined);
  opposite.pumpingWellCount = 2;
  opposite.pumpingWell(1) = {1000, 1000, 1e308, 0, "PW-1"};
  opposite.pumpingWell(2) = {1000, 1000, -1e308, 0, "PW-2"};
  WellField unconfined = opposite;
  unconfined.aquiferType = AquiferType::Unconfined;
  for (const WellField* field : {&tiny, &opposite, &unconfined}) {
    for (std::optional<double> elevation : {std::optional<double>{}, std::optional<double>{800}}) {
      std::string message;
      const auto layout = LayoutGrid(*field, 50, std::nullopt, message);
      ASSERT_TRUE(layout) << message;
      GridRequest request;
      request.time = 1;
      request.elevation = elevation;
      message.clear();
      EXPECT_FALSE(ComputeGrid(*field, *layout, request, message));
      EXPECT_EQ(message, "Invalid Aquifer Data-Please check for zeros");
      const auto grid = GridComputation::Prepare(*field, *layout, request, message);
      ASSERT_TRUE(grid) << message;
      StringSink sink;
      EXPECT_EQ(WriteAsciiGrid(*grid, 3, sink), GridEnd::InvalidAquifer);
    }
  }
  const double values[] = {0, -1e308, 1e308, 5e-324, HUGE_VAL, 1};
  EXPECT_TRUE(AllFinite(values, 4));
  EXPECT_FALSE(AllFinite(values, 5));
  const double nan[] = {1, NAN};
  EXPECT_FALSE(AllFinite(nan, 2));
  EXPECT_TRUE(AllFinite(nan, 0));
}

}  // namespace
}  // namespace kelo::cli
