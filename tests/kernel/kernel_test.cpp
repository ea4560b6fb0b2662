#include "simulation/kernel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <optional>
#include <vector>

namespace kelo {
namespace {

// Half a unit of the last digit given.
struct WellFunctionCase {
  double u;
  double w;
  double tolerance;
};

TEST(WellFunction, ValuesOfTheProgramsApproximations) {
  const double justAboveOne = std::nextafter(1.0, 2.0);
  const WellFunctionCase cases[] = {
      {0.0001, 8.6332, 5e-5},
      {0.01, 4.0379, 5e-5},
      {0.1, 1.8229, 5e-5},
      {0.5, 0.5598, 5e-5},
      {1.0, 0.219393, 5e-7},           // series
      {justAboveOne, 0.219382, 5e-7},  // rational form
      {2.0, 0.04890, 5e-6},
      {5.0, 0.001148, 5e-7},
      {10.0, 4.157E-6, 5e-10},  // still evaluated
      {10.0001, 0.0, 0.0},
      {0.0, 27.0538, 5e-5},  // taken as 1E-12
      {1E-12, 27.0538, 5e-5},
  };
  for (const auto& c : cases) {
    EXPECT_NEAR(WellFunction(c.u), c.w, c.tolerance) << "u = " << c.u;
  }
  // The two branches meet at u = 1 to about 1E-5.
  EXPECT_NEAR(WellFunction(1.0), WellFunction(justAboveOne), 2e-5);
}

TEST(WellFunction, PowersAreDroppedAtTheCut) {
  // At and below 9E-11 only -ln u - 0.577216 + u remains.
  for (double u : {9E-11, 1E-11, 1E-12}) {
    EXPECT_EQ(WellFunction(u), -std::log(u) - 0.577216 + u) << "u = " << u;
  }
}

struct DrawdownCase {
  const char* what;
  double xw, yw, xo, yo, transmissivity, daysBefore, timeInto, discharge, storage;
  std::optional<double> drawdown;  // empty: invalid aquifer data
  double tolerance;
};

TEST(WellDrawdown, Cases) {
  // W(0) = 27.0538 gives 114.6 * 500 * 27.0538 / 10000 ft.
  const double noStorage = 114.6 * 500 * 27.0538 / 10000;
  const DrawdownCase cases[] = {
      {"r = 100 ft after 1 day", 0, 0, 100, 0, 10000, 0, 1, 500, 0.0001, 45.88, 0.005},
      {"same, injection", 0, 0, 100, 0, 10000, 0, 1, -500, 0.0001, -45.88, 0.005},
      {"no discharge", 0, 0, 100, 0, 10000, 0, 1, 0, 0.0001, 0.0, 0.0},
      {"no storage", 50, 50, 900, -300, 10000, 0, 7, 500, 0, noStorage, 114.6 * 500 * 5e-5 / 10000},
      {"not yet pumping", 0, 0, 100, 0, 10000, 0, 0, 500, 0.0001, 0.0, 0.0},
      {"starts 2 days after day 1", 0, 0, 100, 0, 10000, -2, 1, 500, 0.0001, 0.0, 0.0},
      {"u above 10", 0, 0, 100000, 0, 10000, 0, 1, 500, 0.0001, 0.0, 0.0},
      {"no transmissivity", 0, 0, 100, 0, 0, 0, 1, 500, 0.0001, std::nullopt, 0},
      {"no transmissivity, not yet pumping", 0, 0, 100, 0, 0, 0, 0, 500, 0.0001, std::nullopt, 0},
      {"negative storage", 0, 0, 100, 0, 10000, 0, 1, 500, -0.0001, std::nullopt, 0},
      {"negative transmissivity", 0, 0, 100, 0, -10000, 0, 1, 500, 0.0001, std::nullopt, 0},
      {"negative storage, not yet pumping", 0, 0, 100, 0, 10000, -5, 1, 500, -0.0001, 0.0, 0.0},
  };
  for (const auto& c : cases) {
    auto s = WellDrawdown(c.xw, c.yw, c.xo, c.yo, c.transmissivity, c.daysBefore, c.timeInto, c.discharge, c.storage);
    ASSERT_EQ(s.has_value(), c.drawdown.has_value()) << c.what;
    if (s) {
      EXPECT_FALSE(std::isnan(*s)) << c.what;
      EXPECT_NEAR(*s, *c.drawdown, c.tolerance) << c.what;
    }
  }
}

TEST(WellDrawdown, PointOnTheWellLiesAboutAThirdOfAFootAway) {
  auto at = [](double xo, double yo) { return *WellDrawdown(10, 20, xo, yo, 10000, 0, 1, 500, 0.0001); };
  const double onWell = at(10, 20);
  EXPECT_TRUE(std::isfinite(onWell));
  EXPECT_DOUBLE_EQ(at(10.02, 20), onWell);  // r^2 = 0.0004 < 0.001
  EXPECT_NEAR(at(10 + std::sqrt(0.1), 20), onWell, 1e-9);
  // Just outside the limit r^2 = 0.0016 is used as it is: closer than the
  // substitute, so deeper than on the well itself.
  EXPECT_GT(at(10.04, 20), onWell);
}

TEST(WellDrawdown, DaysBeforeSimulationShiftTheStart) {
  // Pumping starts 2 days into the simulation; with steps of 1 day the well
  // contributes nothing at days 1 and 2 and has pumped 1 day at day 3.
  double t = 0;
  std::vector<double> late;
  for (int step = 0; step < 3; ++step) {
    t += 1.0;
    late.push_back(*WellDrawdown(0, 0, 100, 0, 10000, -2, t, 500, 0.0001));
  }
  EXPECT_EQ(late[0], 0.0);
  EXPECT_EQ(late[1], 0.0);
  EXPECT_DOUBLE_EQ(late[2], *WellDrawdown(0, 0, 100, 0, 10000, 0, 1, 500, 0.0001));
}

struct WaterTableCase {
  double s;
  double drawdown;
  bool dewatered;
  double tolerance;
};

TEST(WaterTableDrawdown, SaturatedThicknessOf20Feet) {
  const WaterTableCase cases[] = {
      {10.0, 20.0, false, 1e-12},  // 2s = b exactly
      {10.01, 20.0, true, 0.0},
      {5.0, 5.858, false, 5e-4},
      {0.0, 0.0, false, 0.0},
      {-5.0, 20 - std::sqrt(600.0), false, 1e-12},  // a rise
      {-1000.0, 20 - std::sqrt(40400.0), false, 1e-12},
  };
  for (const auto& c : cases) {
    auto r = WaterTableDrawdown(c.s, 20.0);
    EXPECT_NEAR(r.drawdown, c.drawdown, c.tolerance) << "s = " << c.s;
    EXPECT_EQ(r.dewatered, c.dewatered) << "s = " << c.s;
  }
}

// A small deterministic generator, so the random field is the same on every run.
class Lcg {
 public:
  double Next() {
    state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<double>(state_ >> 11) * 0x1.0p-53;
  }
  double Between(double lo, double hi) { return lo + (hi - lo) * Next(); }

 private:
  std::uint64_t state_ = 12345;
};

struct Well {
  double x, y, discharge, daysBefore;
};

TEST(PreparedWellField, AgreesWithThePlainLoop) {
  Lcg random;
  const double transmissivity = 25000, storage = 0.002;
  std::vector<Well> wells;
  for (int i = 0; i < PreparedWellField::kCapacity; ++i) {
    wells.push_back({random.Between(-5000, 5000), random.Between(-5000, 5000), random.Between(-200, 1500),
                     i % 7 == 0 ? random.Between(-10, 0) : random.Between(0, 30)});
  }
  std::vector<Well> points;
  for (int i = 0; i < 60; ++i) points.push_back({random.Between(-8000, 8000), random.Between(-8000, 8000), 0, 0});
  points.push_back({wells[3].x, wells[3].y, 0, 0});  // on a well

  PreparedWellField field(transmissivity, storage);
  for (const auto& w : wells) ASSERT_TRUE(field.AddWell(w.x, w.y, w.discharge, w.daysBefore));
  EXPECT_FALSE(field.AddWell(0, 0, 1, 0));
  EXPECT_EQ(field.wellCount(), PreparedWellField::kCapacity);

  double contributions[PreparedWellField::kCapacity];
  int rational = 0, series = 0, cut = 0;
  double t = 0;
  for (int step = 0; step < 40; ++step) {
    t += 0.25;
    for (const auto& p : points) {
      ASSERT_TRUE(field.WellDrawdowns(p.x, p.y, t, contributions));
      double total = 0;
      for (std::size_t i = 0; i < wells.size(); ++i) {
        const auto& w = wells[i];
        double s = *WellDrawdown(w.x, w.y, p.x, p.y, transmissivity, w.daysBefore, t, w.discharge, storage);
        EXPECT_NEAR(contributions[i], s, 1e-12 * std::fabs(s)) << "well " << i << " t " << t;
        total += s;
        double r2 = (w.x - p.x) * (w.x - p.x) + (w.y - p.y) * (w.y - p.y);
        double u = r2 * 1.87 * storage / transmissivity / (w.daysBefore + t);
        if (w.daysBefore + t > 0) (u > 10 ? cut : u > 1 ? rational : series)++;
      }
      auto fast = field.TotalDrawdown(p.x, p.y, t);
      ASSERT_TRUE(fast.has_value());
      EXPECT_NEAR(*fast, total, 1e-12 * std::fabs(total) + 1e-12);
    }
  }
  // The field exercises every branch of the well function.
  EXPECT_GT(rational, 1000);
  EXPECT_GT(series, 1000);
  EXPECT_GT(cut, 1000);
}

TEST(PreparedWellField, InvalidAquiferDataFails) {
  double contributions[PreparedWellField::kCapacity];
  PreparedWellField noTransmissivity(0, 0.0001);
  noTransmissivity.AddWell(0, 0, 500, 0);
  EXPECT_FALSE(noTransmissivity.valid());
  EXPECT_FALSE(noTransmissivity.TotalDrawdown(100, 0, 1).has_value());
  EXPECT_FALSE(noTransmissivity.WellDrawdowns(100, 0, 1, contributions));

  PreparedWellField negativeStorage(10000, -0.0001);
  negativeStorage.AddWell(0, 0, 500, 0);
  EXPECT_TRUE(negativeStorage.valid());
  EXPECT_FALSE(negativeStorage.TotalDrawdown(100, 0, 1).has_value());
  EXPECT_FALSE(negativeStorage.WellDrawdowns(100, 0, 1, contributions));
  // Before the well starts nothing is evaluated, as in WellDrawdown.
  EXPECT_EQ(negativeStorage.TotalDrawdown(100, 0, 0), 0.0);

  const double xs[3] = {-100, 0, 100};
  double totals[3];
  EXPECT_FALSE(noTransmissivity.RowDrawdowns(xs, 3, 0, 1, totals));
  EXPECT_FALSE(negativeStorage.RowDrawdowns(xs, 3, 0, 1, totals));
  ASSERT_TRUE(negativeStorage.RowDrawdowns(xs, 3, 0, 0, totals));
  EXPECT_EQ(totals[1], 0.0);
}

// A row at a time gives every point's total to rounding, on every path the
// processor can run: rows across wells (series, rational form and cut in
// stretches, a point on a well), longer than one block of the row loop,
// wells not yet pumping, an aquifer without storage (u = 0) and one so thin
// that u falls below the normal numbers; the points from west to east, as
// in a grid, and in any order (here from east to west).
TEST(PreparedWellField, RowsAgreeWithSinglePoints) {
  struct Aquifer {
    double transmissivity, storage;
  };
  Lcg random;
  std::vector<Well> wells;
  for (int i = 0; i < 40; ++i) {
    wells.push_back({random.Between(-3000, 3000), random.Between(-3000, 3000), random.Between(-200, 1500),
                     i % 5 == 0 ? random.Between(-10, 0) : random.Between(0, 30)});
  }
  wells[7].x = -4000 + 13 * 7.5;  // on a point of the rows through its y
  std::vector<double> eastward;
  for (int j = 0; j < 1100; ++j) eastward.push_back(-4000 + j * 7.5);
  const std::vector<double> westward(eastward.rbegin(), eastward.rend());
  const std::vector<double>* const rows[] = {&eastward, &westward};
  std::vector<double> totals(eastward.size());
  int paths = 0;
  for (RowPath path : {RowPath::Generic, RowPath::Avx2, RowPath::Avx512}) {
    if (!RowPathSupported(path)) continue;
    ++paths;
    for (const Aquifer& a : {Aquifer{25000, 0.002}, Aquifer{1000, 0.2}, Aquifer{25000, 0}, Aquifer{25000, 1E-318}}) {
      PreparedWellField field(a.transmissivity, a.storage);
      for (const auto& w : wells) ASSERT_TRUE(field.AddWell(w.x, w.y, w.discharge, w.daysBefore));
      for (const std::vector<double>* xs : rows) {
        for (double t : {0.5, 3.0, 40.0}) {
          for (double y : {wells[7].y, -2500.0, 10.0, 3100.0}) {
            ASSERT_TRUE(field.RowDrawdownsOn(path, xs->data(), static_cast<int>(xs->size()), y, t, totals.data()));
            int far = 0;
            for (std::size_t j = 0; j < xs->size(); ++j) {
              const double expected = *field.TotalDrawdown((*xs)[j], y, t);
              if (std::fabs(totals[j] - expected) > 1e-12 * std::max(1.0, std::fabs(expected))) ++far;
            }
            EXPECT_EQ(far, 0) << "path " << static_cast<int>(path) << " T " << a.transmissivity << " S " << a.storage
                              << " t " << t << " y " << y << (xs == &westward ? " westward" : "");
          }
        }
      }
    }
  }
  EXPECT_TRUE(RowPathSupported(ChosenRowPath()));
  EXPECT_GE(paths, 1);
}

// The paths' cases meet where the approximations do: a row whose points lie
// on either side of u = 1 and u = 10 takes each point's case exactly as a
// single point does (a wrong case is off by about 1E-5 of W).
TEST(PreparedWellField, RowsTakeEachPointsCase) {
  // u = r^2 * 1.87 * S / T / t = r^2 * 1E-6: u = 1 at r = 1000 ft, u = 10 at r = 3162.28 ft.
  const double transmissivity = 18700, storage = 0.01, t = 1;
  PreparedWellField field(transmissivity, storage);
  field.AddWell(0, 0, 500, 0);
  std::vector<double> xs;
  for (double edge : {-std::sqrt(1E7), -1000.0, 1000.0, std::sqrt(1E7)}) {
    double x = edge;
    for (int k = 0; k < 40; ++k) x = std::nextafter(x, -HUGE_VAL);
    for (int k = 0; k < 80; ++k, x = std::nextafter(x, HUGE_VAL)) xs.push_back(x);
  }
  std::vector<double> totals(xs.size());
  for (RowPath path : {RowPath::Generic, RowPath::Avx2, RowPath::Avx512}) {
    if (!RowPathSupported(path)) continue;
    ASSERT_TRUE(field.RowDrawdownsOn(path, xs.data(), static_cast<int>(xs.size()), 0, t, totals.data()));
    for (std::size_t j = 0; j < xs.size(); ++j) {
      const double expected = *field.TotalDrawdown(xs[j], 0, t);
      EXPECT_NEAR(totals[j], expected, 1e-12 * std::fabs(expected))
          << "path " << static_cast<int>(path) << " x " << xs[j];
    }
  }
  // A storage so small that S / T / t is below the normal numbers while u
  // far from the well is not.
  PreparedWellField thin(25000, 1E-316);
  thin.AddWell(0, 0, 500, 0);
  std::vector<double> far;
  for (int j = 0; j < 100; ++j) far.push_back(1E7 + 10 * j);
  for (RowPath path : {RowPath::Generic, RowPath::Avx2, RowPath::Avx512}) {
    if (!RowPathSupported(path)) continue;
    ASSERT_TRUE(thin.RowDrawdownsOn(path, far.data(), static_cast<int>(far.size()), 0, 3, totals.data()));
    for (std::size_t j = 0; j < far.size(); ++j) {
      const double expected = *thin.TotalDrawdown(far[j], 0, 3);
      EXPECT_NEAR(totals[j], expected, 1e-12 * std::fabs(expected)) << "path " << static_cast<int>(path);
    }
  }
}

}  // namespace
}  // namespace kelo
