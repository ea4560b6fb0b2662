#include "simulation/kernel.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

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

// The row evaluation below works on contiguous arrays with loops that hold
// no calls and no branches the compiler cannot turn into selects, so that it
// vectorises them. The logarithm and the exponential are therefore computed
// here from their bits and short polynomials, to within about 2 units in the
// last place of std::log and std::exp: far inside the approximations' own
// error, and the rows agree with the single-point path to rounding.

constexpr double kLn2Hi = 0x1.62e42fee00000p-1;   // ln 2 with 32 trailing zero bits: k * kLn2Hi is exact
constexpr double kLn2Lo = 0x1.a39ef35793c76p-33;  // ln 2 - kLn2Hi
constexpr double kLog2e = 0x1.71547652b82fep0;
constexpr double kShift = 0x1.8p52;  // x + kShift rounds x to an integer, kept in the low bits
constexpr std::uint64_t kShiftBits = 0x4338000000000000;
constexpr std::uint64_t kMantissaMask = 0x000FFFFFFFFFFFFF;
constexpr std::uint64_t kOneBits = 0x3FF0000000000000;
constexpr std::uint64_t kTwoTo52Bits = 0x4330000000000000;
constexpr double kSqrt2 = 1.4142135623730951;

// e^x for |x| up to about 700: x = k ln 2 + r with |r| <= ln 2 / 2, e^r by
// its Taylor polynomial to r^13 (the rest below 4E-18), 2^k put straight
// into the exponent.
[[gnu::always_inline]] inline double ExpOfRow(double x) {
  const double shifted = x * kLog2e + kShift;
  const double k = shifted - kShift;
  const double r = (x - k * kLn2Hi) - k * kLn2Lo;
  // Estrin's scheme: short chains of dependent operations.
  const double r2 = r * r;
  const double r4 = r2 * r2;
  const double r8 = r4 * r4;
  const double e0 = 1.0 + r;
  const double e1 = 1.0 / 2 + r * (1.0 / 6);
  const double e2 = 1.0 / 24 + r * (1.0 / 120);
  const double e3 = 1.0 / 720 + r * (1.0 / 5040);
  const double e4 = 1.0 / 40320 + r * (1.0 / 362880);
  const double e5 = 1.0 / 3628800 + r * (1.0 / 39916800);
  const double e6 = 1.0 / 479001600 + r * (1.0 / 6227020800.0);
  const double f0 = e0 + e1 * r2;
  const double f1 = e2 + e3 * r2;
  const double f2 = e4 + e5 * r2;
  const double p = (f0 + f1 * r4) + (f2 + e6 * r4) * r8;
  const std::uint64_t kBits = std::bit_cast<std::uint64_t>(shifted) - kShiftBits;
  return p * std::bit_cast<double>((kBits + 1023) << 52);
}

// ln x for a positive normal x: x = 2^e m with sqrt(1/2) <= m < sqrt 2, and
// ln m = 2 atanh s, s = (m - 1) / (m + 1), |s| <= 0.172, by its series to
// s^23 (the rest below 1E-18).
[[gnu::always_inline]] inline double LogOfRow(double x) {
  const std::uint64_t bits = std::bit_cast<std::uint64_t>(x);
  const double m1 = std::bit_cast<double>((bits & kMantissaMask) | kOneBits);
  const double e1 = std::bit_cast<double>((bits >> 52) | kTwoTo52Bits) - (0x1p52 + 1023.0);
  const bool high = m1 > kSqrt2;
  const double m = high ? 0.5 * m1 : m1;
  const double e = high ? e1 + 1.0 : e1;
  const double s = (m - 1.0) / (m + 1.0);
  const double s2 = s * s;
  const double s4 = s2 * s2;
  const double s8 = s4 * s4;
  const double a0 = 2.0 / 3 + s2 * (2.0 / 5);
  const double a1 = 2.0 / 7 + s2 * (2.0 / 9);
  const double a2 = 2.0 / 11 + s2 * (2.0 / 13);
  const double a3 = 2.0 / 15 + s2 * (2.0 / 17);
  const double a4 = 2.0 / 19 + s2 * (2.0 / 21);
  const double p = (a0 + a1 * s4) + ((a2 + a3 * s4) + (a4 + (2.0 / 23) * s4) * s4 * s4) * s8;
  return e * kLn2Hi + (e * kLn2Lo + (2.0 * s + s * (s2 * p)));
}

// What a u of the row asks for, as TotalDrawdown decides it.
enum class RowCase { Series, SmallSeries, Rational, Cut, Invalid };

inline RowCase CaseOf(double u) {
  if (u > kWellFunctionCut) return RowCase::Cut;
  if (u > 1.0) return RowCase::Rational;
  if (u >= 0x1p-1022 || u == 0) return RowCase::Series;
  if (u > 0) return RowCase::SmallSeries;  // below the normal numbers: the library's logarithm
  return RowCase::Invalid;
}

// The end of the stretch of case c that starts at j: groups of 8 points
// tested at once without branches, the rest one by one.
[[gnu::always_inline]] inline int StretchEnd(const double* u, int j, int m, RowCase c) {
  double lo = 1, hi = 0;  // the u of case c: lo <= u <= hi, or 0 for the series
  bool zero = false;
  switch (c) {
    case RowCase::Series:
      lo = 0x1p-1022;
      hi = 1.0;
      zero = true;
      break;
    case RowCase::Rational:
      lo = std::nextafter(1.0, 2.0);
      hi = kWellFunctionCut;
      break;
    case RowCase::Cut:
      lo = std::nextafter(kWellFunctionCut, HUGE_VAL);
      hi = HUGE_VAL;
      break;
    default:
      break;
  }
  int end = j + 1;
  while (end + 8 <= m) {
    int inside = 0;
    for (int k = 0; k < 8; ++k) {
      const double v = u[end + k];
      inside += ((v >= lo) & (v <= hi)) | (zero & (v == 0));
    }
    if (inside != 8) break;
    end += 8;
  }
  while (end < m && CaseOf(u[end]) == c) ++end;
  return end;
}

// totals[j] += factor * W(u[j]) over a stretch where every u is of one case.
// Series and Rational as above, written out with the row's own log and exp.
[[gnu::always_inline]] inline void AddSeries(double factor, const double* __restrict u, int n,
                                             double* __restrict totals) {
  for (int j = 0; j < n; ++j) {
    const double v = u[j] == 0 ? kZeroArgument : u[j];
    const double powers = v > kPowerCut ? v * (kA2 + v * (kA3 + v * (kA4 + v * kA5))) : 0.0;
    totals[j] += factor * ((-LogOfRow(v) - kEuler) + v * (1.0 + powers));
  }
}

[[gnu::always_inline]] inline void AddRational(double factor, const double* __restrict u, int n,
                                               double* __restrict totals) {
  for (int j = 0; j < n; ++j) {
    const double v = u[j];
    const double num = (((v + kN3) * v + kN2) * v + kN1) * v + kN0;
    const double den = (((v + kD3) * v + kD2) * v + kD1) * v + kD0;
    totals[j] += factor * (num / (den * v * ExpOfRow(v)));
  }
}

// u of one pumping well (elapsed time t > 0) at the points of a row.
[[gnu::always_inline]] inline void RowArguments(double xw, double yw, const double* __restrict xo, double yo,
                                                double uFactor, double t, int n, double* __restrict u) {
  const double dy = yw - yo;
  const double dy2 = dy * dy;
  for (int j = 0; j < n; ++j) {
    const double dx = xw - xo[j];
    const double r2 = dx * dx + dy2;
    u[j] = (r2 < kNearWellLimit ? kNearWellSquare : r2) * uFactor / t;
  }
}

// Points of a row taken at once: the arrays stay in the first-level cache
// while every well passes over them.
constexpr int kRowBlock = 512;

}  // namespace

double WellFunction(double u) {
  if (u > kWellFunctionCut) return 0.0;
  if (u > 1.0) return Rational(u);
  return Series(u);
}

std::optional<double> WellDrawdown(double xw, double yw, double xo, double yo, double transmissivity, double daysBefore,
                                   double timeInto, double discharge, double storage) {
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

// On x86-64 the row loops are also built for AVX2 (four doubles a vector
// instead of two), picked when the program loads on a processor that has it.
#if defined(__x86_64__) && defined(__GNUC__)
#define KELO_ROW_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define KELO_ROW_CLONES
#endif

namespace {

// The superposed drawdown of `count` wells (x, y, daysBefore, factor as in
// PreparedWellField) at the points of a row.
KELO_ROW_CLONES bool RowTotals(const double* x, const double* y, const double* daysBefore, const double* factor,
                               int count, double uFactor, const double* xo, int n, double yo, double timeInto,
                               double* totals) {
  double u[kRowBlock];
  for (int start = 0; start < n; start += kRowBlock) {
    const int m = std::min(kRowBlock, n - start);
    double* blockTotals = totals + start;
    std::fill(blockTotals, blockTotals + m, 0.0);
    for (int i = 0; i < count; ++i) {
      const double t = daysBefore[i] + timeInto;
      if (!(t > 0)) continue;  // not pumping yet: nothing to add
      RowArguments(x[i], y[i], xo + start, yo, uFactor, t, m, u);
      // u falls and rises along a row, so a well's cases come in a few long
      // stretches; each goes to the loop of its case.
      for (int j = 0; j < m;) {
        const RowCase c = CaseOf(u[j]);
        const int end = StretchEnd(u, j, m, c);
        switch (c) {
          case RowCase::Series:
            AddSeries(factor[i], u + j, end - j, blockTotals + j);
            break;
          case RowCase::Rational:
            AddRational(factor[i], u + j, end - j, blockTotals + j);
            break;
          case RowCase::SmallSeries:
            for (int k = j; k < end; ++k) blockTotals[k] += factor[i] * Series(u[k]);
            break;
          case RowCase::Cut:
            break;
          case RowCase::Invalid:
            return false;
        }
        j = end;
      }
    }
  }
  return true;
}

}  // namespace

bool PreparedWellField::RowDrawdowns(const double* xo, int n, double yo, double timeInto, double* totals) const {
  if (!valid_) return false;
  return RowTotals(x_.data(), y_.data(), daysBefore_.data(), factor_.data(), count_, uFactor_, xo, n, yo, timeInto,
                   totals);
}

}  // namespace kelo
