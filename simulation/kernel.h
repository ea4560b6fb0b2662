// The drawdown kernel: the well function W(u) (the exponential integral
// E1(u) by its short polynomial and rational approximations), the drawdown of
// one pumping well at one point after a given time, and the water-table
// correction for an unconfined aquifer.
//
// Field units throughout: feet, days, US gallons per minute, gallons per day
// per foot (transmissivity); storage coefficient and specific yield have no
// unit. Pure numerics: nothing here touches the screen or the well field, so
// the run, the benchmark and the tools can all use it.
#pragma once

#include <array>
#include <optional>

namespace kelo {

// s = kDrawdownFactor * Q * W(u) / T and u = kTimeFactor * r^2 * S / (T * t).
inline constexpr double kDrawdownFactor = 114.6;
inline constexpr double kTimeFactor = 1.87;

// Above this u the well function is taken as 0 and not evaluated.
inline constexpr double kWellFunctionCut = 10.0;
// u = 0 (no storage) is replaced by this value before the series.
inline constexpr double kZeroArgument = 1E-12;
// At or below this u the power terms of the series are dropped.
inline constexpr double kPowerCut = 9E-11;
// A squared distance below kNearWellLimit ft^2 (a point on or right next to
// the well) is replaced by kNearWellSquare ft^2 (about 0.316 ft).
inline constexpr double kNearWellLimit = 0.001;
inline constexpr double kNearWellSquare = 0.1;

// W(u) for u >= 0. 0 for u > 10; the rational form for 1 < u <= 10; the
// series for u <= 1 (u = 0 taken as 1E-12). Not defined for a negative u.
double WellFunction(double u);

// Drawdown in ft at the observation point (xo, yo) caused by the pumping well
// at (xw, yw) pumping `discharge` gpm, `daysBefore` days before the
// simulation started and `timeInto` days into it, in an aquifer of
// `transmissivity` T and storage coefficient (or specific yield) `storage`.
// Empty when the aquifer data are invalid: T exactly 0, or a T and S that
// give a negative u (see kernel.cpp). The caller tells the user and abandons
// the run.
std::optional<double> WellDrawdown(double xw, double yw, double xo, double yo, double transmissivity,
                                   double daysBefore, double timeInto, double discharge, double storage);

struct WaterTableResult {
  double drawdown = 0;     // ft, corrected for the falling water table
  bool dewatered = false;  // the total needs more than half the saturated thickness
};

// Corrects the confined-equivalent total drawdown s of an unconfined aquifer
// of saturated thickness b for the falling water table.
WaterTableResult WaterTableDrawdown(double s, double thickness);

// The instruction sets the row loops are built for. RowDrawdowns takes the
// widest this processor has; the others stay callable for the tests and the
// benchmarks (RowDrawdownsOn).
enum class RowPath {
  Generic,  // what the build targets (on x86-64 two doubles a vector)
  Avx2,     // x86-64 with AVX2 and FMA: four doubles a vector
  Avx512,   // x86-64 with AVX-512 (F, DQ, VL): eight doubles a vector
};

// The path RowDrawdowns takes on this processor.
RowPath ChosenRowPath();
// Whether this processor (and this build) can run `path`.
bool RowPathSupported(RowPath path);

// The well field prepared for a run: the per-run constants computed once and
// the wells held as plain arrays, so that one point at one time costs only
// the well function of each well. Gives the same drawdowns, to rounding, as
// calling WellDrawdown for each well in list order and adding the results.
class PreparedWellField {
 public:
  static constexpr int kCapacity = 100;

  // An empty field in an aquifer of transmissivity T and storage S.
  PreparedWellField(double transmissivity, double storage);

  // Appends a well (list order is the order of the calls). Returns false,
  // adding nothing, when the field already holds kCapacity wells.
  bool AddWell(double x, double y, double discharge, double daysBefore);

  int wellCount() const { return count_; }

  // False when T is exactly 0: every drawdown would fail.
  bool valid() const { return valid_; }

  // The superposed drawdown of all wells at (xo, yo), `timeInto` days into
  // the simulation, added in list order from 0. Empty on invalid aquifer data.
  std::optional<double> TotalDrawdown(double xo, double yo, double timeInto) const;

  // Each well's drawdown at (xo, yo) into contributions[0 .. wellCount()-1],
  // in list order. False on invalid aquifer data; the buffer's contents are
  // then unspecified.
  bool WellDrawdowns(double xo, double yo, double timeInto, double* contributions) const;

  // The superposed drawdown at the n points (xo[j], yo), j < n, of one row,
  // into totals[0 .. n-1]: the same values, to rounding, as TotalDrawdown at
  // each point. The row is taken well by well, each well over a stretch of
  // the row at once, so that the well function runs over contiguous arrays.
  // False on invalid aquifer data; totals is then unspecified. Fastest when
  // the x rise (or stay) from point to point, as in a grid row.
  bool RowDrawdowns(const double* xo, int n, double yo, double timeInto, double* totals) const;
  // The same on a given path, which RowPathSupported must allow.
  bool RowDrawdownsOn(RowPath path, const double* xo, int n, double yo, double timeInto, double* totals) const;

 private:
  // u of every well at (xo, yo) and timeInto; above the cut for a well that
  // has not started pumping.
  void Arguments(double xo, double yo, double timeInto, double* u) const;

  int count_ = 0;
  bool valid_ = false;
  double uFactor_ = 0;  // 1.87 * S / T: u = r^2 * uFactor_ / t
  double transmissivity_ = 0;
  std::array<double, kCapacity> x_{};
  std::array<double, kCapacity> y_{};
  std::array<double, kCapacity> daysBefore_{};
  std::array<double, kCapacity> factor_{};  // 114.6 * Q / T: s = factor_ * W(u)
};

}  // namespace kelo
