#include "simulation/kernel.h"

#include <cmath>

namespace kelo {

namespace {

// The coefficients are the short decimals of the program's approximations,
// kept as they are (21.1, 0.0552, a linear term of exactly 1, Euler's
// constant as 0.577216): the program's drawdowns are those of these
// approximations, not of a more precise E1.
constexpr double kEuler = 0.577216;

// Series for u <= 1: W = -ln u - 0.577216 + u + u^2 (A2 + u (A3 + u (A4 + u A5))).
constexpr double kA2 = -0.24991;
constexpr double kA3 = 0.0552;
constexpr double kA4 = -0.00976;
constexpr double kA5 = 0.001079;

// Rational form for 1 < u <= 10: W = N(u) / D(u) / u / e^u.
constexpr double kN3 = 8.57333;
constexpr double kN2 = 18.059;
constexpr double kN1 = 8.63476;
constexpr double kN0 = 0.267774;
constexpr double kD3 = 9.57332;
constexpr double kD2 = 25.633;
constexpr double kD1 = 21.1;
constexpr double kD0 = 3.9585;

// 0 <= u <= 1. u = 0 (no storage) is taken as 1E-12. The powers are taken
// as 0 at or below kPowerCut, so that u gives -ln u - 0.577216 + u alone.
inline double Series(double u) {
  if (u == 0) u = kZeroArgument;
  double powers = u > kPowerCut ? u * (kA2 + u * (kA3 + u * (kA4 + u * kA5))) : 0.0;
  return (-std::log(u) - kEuler) + u * (1.0 + powers);
}

// 1 < u <= 10.
inline double Rational(double u) {
  double n = (((u + kN3) * u + kN2) * u + kN1) * u + kN0;
  double d = (((u + kD3) * u + kD2) * u + kD1) * u + kD0;
  return n / (d * u * std::exp(u));
}

// A negative u needs a negative storage or transmissivity, which the entry
// screens refuse but a hand-edited project file can carry. The series would
// take the logarithm of a negative number; our rule is to treat such a u (and
// a u that is not a number at all, from infinite inputs) as invalid aquifer
// data, the same failure as a transmissivity of 0, so that no NaN or
// meaningless drawdown ever reaches a report or a file.
inline bool InvalidArgument(double u) { return !(u >= 0); }

// The u given to a well that has not started pumping: above the cut, so its
// drawdown is 0 and nothing is evaluated.
constexpr double kNotPumping = 2 * kWellFunctionCut;

inline double SquaredDistance(double xw, double yw, double xo, double yo) {
  double dx = xw - xo;
  double dy = yw - yo;
  double r2 = dx * dx + dy * dy;
  return r2 < kNearWellLimit ? kNearWellSquare : r2;
}

}  // namespace

double WellFunction(double u) {
  if (u > kWellFunctionCut) return 0.0;
  if (u > 1.0) return Rational(u);
  return Series(u);
}

std::optional<double> WellDrawdown(double xw, double yw, double xo, double yo, double transmissivity,
                                   double daysBefore, double timeInto, double discharge, double storage) {
  if (transmissivity == 0) return std::nullopt;
  double r2 = SquaredDistance(xw, yw, xo, yo);
  double t = daysBefore + timeInto;
  if (t <= 0) return 0.0;  // the well has not started pumping yet
  double u = r2 * kTimeFactor * storage / transmissivity / t;
  if (InvalidArgument(u)) return std::nullopt;
  if (u > kWellFunctionCut) return 0.0;
  return discharge * kDrawdownFactor * WellFunction(u) / transmissivity;
}

WaterTableResult WaterTableDrawdown(double s, double thickness) {
  WaterTableResult result;
  if (2 * s > thickness) {
    result.dewatered = true;
    result.drawdown = thickness;
  } else {
    // The smaller root of s' - s'^2 / (2b) = s; b itself at 2s = b.
    result.drawdown = thickness - std::sqrt(thickness * thickness - 2 * s * thickness);
  }
  if (s == 0) result.drawdown = 0;
  return result;
}

PreparedWellField::PreparedWellField(double transmissivity, double storage)
    : valid_(transmissivity != 0),
      uFactor_(valid_ ? kTimeFactor * storage / transmissivity : 0.0),
      transmissivity_(transmissivity) {}

bool PreparedWellField::AddWell(double x, double y, double discharge, double daysBefore) {
  if (count_ >= kCapacity) return false;
  x_[count_] = x;
  y_[count_] = y;
  daysBefore_[count_] = daysBefore;
  factor_[count_] = valid_ ? kDrawdownFactor * discharge / transmissivity_ : 0.0;
  ++count_;
  return true;
}

// Both loops below evaluate a well exactly as WellDrawdown does, with the
// per-run constants folded: u = r^2 * (1.87 S / T) / t and
// s = (114.6 Q / T) * W(u). They work in two passes over the wells: first u
// of every well (plain arithmetic), then the well function, whose one
// logarithm or exponential is the real cost. Splitting them leaves little
// live across those calls (about a fifth faster than one pass).

void PreparedWellField::Arguments(double xo, double yo, double timeInto, double* __restrict u) const {
  const double uFactor = uFactor_;
  for (int i = 0; i < count_; ++i) {
    double t = daysBefore_[i] + timeInto;
    bool pumping = t > 0;
    double ui = SquaredDistance(x_[i], y_[i], xo, yo) * uFactor / (pumping ? t : 1.0);
    u[i] = pumping ? ui : kNotPumping;
  }
}

std::optional<double> PreparedWellField::TotalDrawdown(double xo, double yo, double timeInto) const {
  if (!valid_) return std::nullopt;
  double u[kCapacity];
  Arguments(xo, yo, timeInto, u);
  double total = 0;
  for (int i = 0; i < count_; ++i) {
    double ui = u[i];
    if (ui > kWellFunctionCut) continue;
    if (ui > 1.0) {
      total += factor_[i] * Rational(ui);
    } else {
      if (InvalidArgument(ui)) return std::nullopt;
      total += factor_[i] * Series(ui);
    }
  }
  return total;
}

bool PreparedWellField::WellDrawdowns(double xo, double yo, double timeInto, double* contributions) const {
  if (!valid_) return false;
  double u[kCapacity];
  Arguments(xo, yo, timeInto, u);
  for (int i = 0; i < count_; ++i) {
    double ui = u[i];
    double s = 0;
    if (ui <= kWellFunctionCut) {
      if (ui > 1.0) {
        s = factor_[i] * Rational(ui);
      } else {
        if (InvalidArgument(ui)) return false;
        s = factor_[i] * Series(ui);
      }
    }
    contributions[i] = s;
  }
  return true;
}

}  // namespace kelo
