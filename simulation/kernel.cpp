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
//
// The loops are built once for each instruction set of RowPath (see
// RowTotalsOn below). kFma says whether the polynomials may use fused
// multiply-adds; u itself never does, so that a row's u, and with it the
// case of the well function a point takes, is the single-point path's to
// the bit.

template <bool kFma>
[[gnu::always_inline]] inline double MulAdd(double a, double b, double c) {
  if constexpr (kFma) {
    return __builtin_fma(a, b, c);
  } else {
    return a * b + c;
  }
}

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
template <bool kFma>
[[gnu::always_inline]] inline double ExpOfRow(double x) {
  const double shifted = x * kLog2e + kShift;
  const double k = shifted - kShift;
  const double r = (x - k * kLn2Hi) - k * kLn2Lo;
  // Estrin's scheme: short chains of dependent operations.
  const double r2 = r * r;
  const double r4 = r2 * r2;
  const double r8 = r4 * r4;
  const double e0 = 1.0 + r;
  const double e1 = MulAdd<kFma>(r, 1.0 / 6, 1.0 / 2);
  const double e2 = MulAdd<kFma>(r, 1.0 / 120, 1.0 / 24);
  const double e3 = MulAdd<kFma>(r, 1.0 / 5040, 1.0 / 720);
  const double e4 = MulAdd<kFma>(r, 1.0 / 362880, 1.0 / 40320);
  const double e5 = MulAdd<kFma>(r, 1.0 / 39916800, 1.0 / 3628800);
  const double e6 = MulAdd<kFma>(r, 1.0 / 6227020800.0, 1.0 / 479001600);
  const double f0 = MulAdd<kFma>(e1, r2, e0);
  const double f1 = MulAdd<kFma>(e3, r2, e2);
  const double f2 = MulAdd<kFma>(e5, r2, e4);
  const double p = MulAdd<kFma>(MulAdd<kFma>(e6, r4, f2), r8, MulAdd<kFma>(f1, r4, f0));
  const std::uint64_t kBits = std::bit_cast<std::uint64_t>(shifted) - kShiftBits;
  return p * std::bit_cast<double>((kBits + 1023) << 52);
}

// ln x for a positive normal x: x = 2^e m with sqrt(1/2) <= m < sqrt 2, and
// ln m = 2 atanh s, s = (m - 1) / (m + 1), |s| <= 0.172, by its series to
// s^23 (the rest below 1E-18).
template <bool kFma>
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
  const double a0 = MulAdd<kFma>(s2, 2.0 / 5, 2.0 / 3);
  const double a1 = MulAdd<kFma>(s2, 2.0 / 9, 2.0 / 7);
  const double a2 = MulAdd<kFma>(s2, 2.0 / 13, 2.0 / 11);
  const double a3 = MulAdd<kFma>(s2, 2.0 / 17, 2.0 / 15);
  const double a4 = MulAdd<kFma>(s2, 2.0 / 21, 2.0 / 19);
  const double p = MulAdd<kFma>(MulAdd<kFma>(MulAdd<kFma>(s4, 2.0 / 23, a4) * s4, s4, MulAdd<kFma>(a3, s4, a2)), s8,
                                MulAdd<kFma>(a1, s4, a0));
  return MulAdd<kFma>(e, kLn2Hi, MulAdd<kFma>(e, kLn2Lo, MulAdd<kFma>(s, s2 * p, 2.0 * s)));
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

// u of one pumping well at (xw, yw), elapsed time t > 0, at the point
// (x, yo) of a row, dy2 = (yw - yo)^2: the same operations, in the same
// order, as Arguments.
[[gnu::always_inline]] inline double RowArgument(double xw, double dy2, double x, double uFactor, double t) {
  const double dx = xw - x;
  const double r2 = dx * dx + dy2;
  return (r2 < kNearWellLimit ? kNearWellSquare : r2) * uFactor / t;
}

// totals[j] += factor * W(u(j)), j < n, over a stretch where every u is of
// one case. Series and Rational as above, written out with the row's own
// log and exp; u(j) gives the u of point j.
template <bool kFma, class Argument>
[[gnu::always_inline]] inline void AddSeries(double factor, Argument u, int n, double* __restrict totals) {
  for (int j = 0; j < n; ++j) {
    const double uj = u(j);
    const double v = uj == 0 ? kZeroArgument : uj;
    const double powers =
        v > kPowerCut ? v * MulAdd<kFma>(v, MulAdd<kFma>(v, MulAdd<kFma>(v, kA5, kA4), kA3), kA2) : 0.0;
    totals[j] = MulAdd<kFma>(factor, MulAdd<kFma>(v, 1.0 + powers, -LogOfRow<kFma>(v) - kEuler), totals[j]);
  }
}

template <bool kFma, class Argument>
[[gnu::always_inline]] inline void AddRational(double factor, Argument u, int n, double* __restrict totals) {
  for (int j = 0; j < n; ++j) {
    const double v = u(j);
    const double num = MulAdd<kFma>(MulAdd<kFma>(MulAdd<kFma>(v + kN3, v, kN2), v, kN1), v, kN0);
    const double den = MulAdd<kFma>(MulAdd<kFma>(MulAdd<kFma>(v + kD3, v, kD2), v, kD1), v, kD0);
    totals[j] = MulAdd<kFma>(factor, num / (den * v * ExpOfRow<kFma>(v)), totals[j]);
  }
}

// The case of a u as an order along u, for the rows whose u never fails:
// 0 u = 0, 1 below the normal numbers, 2 the series, 3 the rational form,
// 4 cut. Along a row the cases of one well rise and fall with the distance.
inline int CaseRank(double u) {
  if (u > kWellFunctionCut) return 4;
  if (u > 1.0) return 3;
  if (u >= 0x1p-1022) return 2;
  return u > 0 ? 1 : 0;
}

// The first index in [lo, hi) where `holds` is false, for a `holds` that is
// true up to some index and false from there.
template <class Holds>
[[gnu::always_inline]] inline int FirstFailing(int lo, int hi, Holds holds) {
  while (lo < hi) {
    const int mid = lo + (hi - lo) / 2;
    if (holds(mid)) {
      lo = mid + 1;
    } else {
      hi = mid;
    }
  }
  return lo;
}

// Points of a row taken at once: the totals stay in the first-level cache
// while every well passes over them.
constexpr int kRowBlock = 512;

// The wells of a row: PreparedWellField's arrays.
struct RowWells {
  const double* x;
  const double* y;
  const double* daysBefore;
  const double* factor;
  int count;
  double uFactor;
};

// One well over points [begin, end) of a block whose u are all of rank
// `rank`.
template <bool kFma>
[[gnu::always_inline]] inline void AddStretch(int rank, double factor, double xw, double dy2, double uFactor, double t,
                                              const double* xo, int begin, int end, double* totals) {
  // The case is settled: u is evaluated with one division less, which
  // moves it by an ulp or so (normal u stay normal), unless S / T / t is
  // below the normal numbers and so short of digits.
  const double scale = uFactor / t;
  auto u = [=](int j) {
    const double dx = xw - xo[begin + j];
    const double r2 = dx * dx + dy2;
    return std::max((r2 < kNearWellLimit ? kNearWellSquare : r2) * scale, 0x1p-1022);
  };
  const bool quick = scale >= 0x1p-1022;
  auto exact = [=](int j) { return RowArgument(xw, dy2, xo[begin + j], uFactor, t); };
  switch (rank) {
    case 0:
      AddSeries<kFma>(
          factor, [](int) { return 0.0; }, end - begin, totals + begin);
      break;
    case 2:
      if (quick) {
        AddSeries<kFma>(factor, u, end - begin, totals + begin);
      } else {
        AddSeries<kFma>(factor, exact, end - begin, totals + begin);
      }
      break;
    case 1:
      for (int k = begin; k < end; ++k) totals[k] += factor * Series(RowArgument(xw, dy2, xo[k], uFactor, t));
      break;
    case 3:
      if (quick) {
        AddRational<kFma>(factor, u, end - begin, totals + begin);
      } else {
        AddRational<kFma>(factor, exact, end - begin, totals + begin);
      }
      break;
    default:  // cut
      break;
  }
}

// One pumping well over a block of m points whose x rise (or stay) from
// point to point, in an aquifer whose u cannot fail (uFactor > 0, every
// coordinate and t finite). u then falls (or stays) up to the well and
// rises beyond it, but for the points right next to the well, which all
// take one substitute distance: so the block is three runs of monotone u,
// and the ends of each case in them are found by bisection instead of by
// looking at every point. u is computed where a case is evaluated.
template <bool kFma>
[[gnu::always_inline]] inline void AddWellSorted(double factor, double xw, double dy2, double uFactor, double t,
                                                 const double* xo, int m, double* totals) {
  auto r2 = [=](int j) {
    const double dx = xw - xo[j];
    return dx * dx + dy2;
  };
  auto rank = [=](int j) { return CaseRank(RowArgument(xw, dy2, xo[j], uFactor, t)); };
  // xo[j] < xw before p: dx > 0 falls, and r2 with it; from p on dx <= 0.
  const int p = static_cast<int>(std::lower_bound(xo, xo + m, xw) - xo);
  const int nearBegin = FirstFailing(0, p, [&](int j) { return !(r2(j) < kNearWellLimit); });
  const int nearEnd = FirstFailing(p, m, [&](int j) { return r2(j) < kNearWellLimit; });
  // Before the well: the rank falls.
  for (int j = 0; j < nearBegin;) {
    const int c = rank(j);
    const int end = FirstFailing(j + 1, nearBegin, [&](int k) { return rank(k) == c; });
    AddStretch<kFma>(c, factor, xw, dy2, uFactor, t, xo, j, end, totals);
    j = end;
  }
  if (nearBegin < nearEnd)
    AddStretch<kFma>(rank(nearBegin), factor, xw, dy2, uFactor, t, xo, nearBegin, nearEnd, totals);
  // Beyond it: the rank rises.
  for (int j = nearEnd; j < m;) {
    const int c = rank(j);
    const int end = FirstFailing(j + 1, m, [&](int k) { return rank(k) == c; });
    AddStretch<kFma>(c, factor, xw, dy2, uFactor, t, xo, j, end, totals);
    j = end;
  }
}

// One pumping well over a block of m points in any order and any aquifer:
// u of every point first, then each stretch of one case to its loop.
// False on a u that fails.
template <bool kFma>
[[gnu::always_inline]] inline bool AddWellAnyOrder(double factor, double xw, double dy2, double uFactor, double t,
                                                   const double* xo, int m, double* totals) {
  double u[kRowBlock];
  for (int j = 0; j < m; ++j) u[j] = RowArgument(xw, dy2, xo[j], uFactor, t);
  for (int j = 0; j < m;) {
    const RowCase c = CaseOf(u[j]);
    const int end = StretchEnd(u, j, m, c);
    const double* __restrict from = u + j;
    auto stretch = [from](int k) { return from[k]; };
    switch (c) {
      case RowCase::Series:
        AddSeries<kFma>(factor, stretch, end - j, totals + j);
        break;
      case RowCase::Rational:
        AddRational<kFma>(factor, stretch, end - j, totals + j);
        break;
      case RowCase::SmallSeries:
        for (int k = j; k < end; ++k) totals[k] += factor * Series(u[k]);
        break;
      case RowCase::Cut:
        break;
      case RowCase::Invalid:
        return false;
    }
    j = end;
  }
  return true;
}

// The superposed drawdown of the wells at the points of a row.
template <bool kFma>
[[gnu::always_inline]] inline bool RowTotals(const RowWells& wells, const double* xo, int n, double yo, double timeInto,
                                             double* totals) {
  bool sorted = std::isfinite(yo);
  for (int j = 0; sorted && j < n; ++j) sorted = std::isfinite(xo[j]) && (j == 0 || xo[j - 1] <= xo[j]);
  const bool neverFails = sorted && wells.uFactor > 0 && std::isfinite(wells.uFactor);
  for (int start = 0; start < n; start += kRowBlock) {
    const int m = std::min(kRowBlock, n - start);
    double* blockTotals = totals + start;
    std::fill(blockTotals, blockTotals + m, 0.0);
    for (int i = 0; i < wells.count; ++i) {
      const double t = wells.daysBefore[i] + timeInto;
      if (!(t > 0)) continue;  // not pumping yet: nothing to add
      const double xw = wells.x[i];
      const double dy = wells.y[i] - yo;
      const double dy2 = dy * dy;
      if (neverFails && std::isfinite(xw) && std::isfinite(dy) && std::isfinite(t)) {
        AddWellSorted<kFma>(wells.factor[i], xw, dy2, wells.uFactor, t, xo + start, m, blockTotals);
      } else if (!AddWellAnyOrder<kFma>(wells.factor[i], xw, dy2, wells.uFactor, t, xo + start, m, blockTotals)) {
        return false;
      }
    }
  }
  return true;
}

bool RowTotalsGeneric(const RowWells& wells, const double* xo, int n, double yo, double timeInto, double* totals) {
  return RowTotals<false>(wells, xo, n, yo, timeInto, totals);
}

#if defined(__x86_64__) && defined(__GNUC__)
#define KELO_ROW_PATHS 1
__attribute__((target("avx2,fma"))) bool RowTotalsAvx2(const RowWells& wells, const double* xo, int n, double yo,
                                                       double timeInto, double* totals) {
  return RowTotals<true>(wells, xo, n, yo, timeInto, totals);
}

__attribute__((target("avx512f,avx512dq,avx512vl,avx2,fma"))) bool RowTotalsAvx512(const RowWells& wells,
                                                                                   const double* xo, int n, double yo,
                                                                                   double timeInto, double* totals) {
  return RowTotals<true>(wells, xo, n, yo, timeInto, totals);
}
#endif

RowPath WidestRowPath() {
#ifdef KELO_ROW_PATHS
  __builtin_cpu_init();
  if (__builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512dq") && __builtin_cpu_supports("avx512vl"))
    return RowPath::Avx512;
  if (__builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma")) return RowPath::Avx2;
#endif
  return RowPath::Generic;
}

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

RowPath ChosenRowPath() {
  static const RowPath path = WidestRowPath();
  return path;
}

bool RowPathSupported(RowPath path) {
  switch (path) {
    case RowPath::Generic:
      return true;
    case RowPath::Avx2:
      return ChosenRowPath() == RowPath::Avx2 || ChosenRowPath() == RowPath::Avx512;
    case RowPath::Avx512:
      return ChosenRowPath() == RowPath::Avx512;
  }
  return false;
}

bool PreparedWellField::RowDrawdowns(const double* xo, int n, double yo, double timeInto, double* totals) const {
  return RowDrawdownsOn(ChosenRowPath(), xo, n, yo, timeInto, totals);
}

bool PreparedWellField::RowDrawdownsOn(RowPath path, const double* xo, int n, double yo, double timeInto,
                                       double* totals) const {
  if (!valid_) return false;
  const RowWells wells{x_.data(), y_.data(), daysBefore_.data(), factor_.data(), count_, uFactor_};
  switch (path) {
#ifdef KELO_ROW_PATHS
    case RowPath::Avx512:
      return RowTotalsAvx512(wells, xo, n, yo, timeInto, totals);
    case RowPath::Avx2:
      return RowTotalsAvx2(wells, xo, n, yo, timeInto, totals);
#endif
    default:
      return RowTotalsGeneric(wells, xo, n, yo, timeInto, totals);
  }
}

}  // namespace kelo
