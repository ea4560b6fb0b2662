// Number formatting as the program writes numbers everywhere: "w:d" is fixed
// point with d decimals, right-aligned in w characters and wider when the
// number needs more; an integer of width w is right-aligned in w characters.
//
// The digits are those of printf's "%*.*f" (the exact binary value rounded
// to d decimals, a tie to even), except that a value of exactly zero never
// shows a minus sign. They are made without printf: the writers format
// millions of numbers.
#pragma once

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace kelo::text {

// Room WriteFixed needs for any finite double with up to kMaxDecimals
// decimals in a field of up to kMaxWidth characters.
inline constexpr int kMaxDecimals = 40;
inline constexpr int kMaxWidth = 80;
inline constexpr std::size_t kFixedCapacity = 400;

// Writes `value` as width:decimals at `out`, which has room for
// kFixedCapacity bytes, and returns the length (no NUL). Width and decimals
// are kept within 0..kMaxWidth and 0..kMaxDecimals. Infinity and NaN are
// written as printf writes them ("inf", "-nan"); the run never passes them.
std::size_t WriteFixed(char* out, double value, int width, int decimals);

// The quick way of WriteFixed for the usual values, inline for the writers
// of millions of numbers: |value| is scaled by 10^Decimals and rounded to
// the nearest integer when the product is clearly away from a tie (the
// product is within half an ulp of the exact value, so a fraction further
// than two ulps from 0.5 rounds as the exact value does). Writes the text
// right-aligned in `width` characters at `out`, which has room for
// kQuickRoom bytes (blanks may be written past a padded text), and returns
// its length; returns 0, having written nothing, when the exact conversion has
// to decide: a near-tie, a scaled value not below `limit` (at most 2^53, the
// default), infinity, NaN, or a width beyond kQuickWidth.
inline constexpr int kQuickWidth = 32;
inline constexpr std::size_t kQuickRoom = kQuickWidth;
inline constexpr double kQuickLimit = 9007199254740992.0;  // 2^53
static_assert(kQuickRoom <= kFixedCapacity);

inline constexpr char kTwoDigits[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// 10^0 to 10^15.
inline constexpr std::uint64_t kPowersOfTen[] = {1,
                                                 10,
                                                 100,
                                                 1000,
                                                 10000,
                                                 100000,
                                                 1000000,
                                                 10000000,
                                                 100000000,
                                                 1000000000,
                                                 10000000000,
                                                 100000000000,
                                                 1000000000000,
                                                 10000000000000,
                                                 100000000000000,
                                                 1000000000000000};

// Inline even where the compiler would not: a call costs as much as the work.
#define KELO_TEXT_INLINE [[gnu::always_inline]] inline

template <int Decimals>
KELO_TEXT_INLINE std::size_t WriteFixedQuick(char* out, double value, int width, double limit = kQuickLimit) {
  static_assert(Decimals >= 0 && Decimals <= 9);
  constexpr std::uint64_t kUnit = kPowersOfTen[Decimals];
  const double scaled = std::fabs(value) * static_cast<double>(kUnit);
  if (!(scaled < limit) || static_cast<unsigned>(width) > static_cast<unsigned>(kQuickWidth)) return 0;
  const auto whole = static_cast<std::uint64_t>(static_cast<std::int64_t>(scaled));
  const double fraction = scaled - static_cast<double>(whole);
  if (std::fabs(fraction - 0.5) <= 2 * scaled * 0x1p-53) return 0;
  const std::uint64_t n = whole + (fraction > 0.5 ? 1 : 0);
  std::uint64_t integer = n / kUnit;
  std::uint64_t rest = n % kUnit;
  char* p = out;
  if (width > 0) {
    // The digits of the integer part (one for 0): from its bit width times
    // log10(2) (1233 / 4096), one fewer below the power of ten that gives.
    const std::uint64_t x = integer | 1;
    const auto guess = static_cast<std::size_t>(std::bit_width(x) * 1233) >> 12;
    const std::size_t digits = guess + (x < kPowersOfTen[guess] ? 0 : 1);
    // At most a sign, 16 digits, the point and 9 decimals: within kQuickRoom.
    const std::size_t length = (value < 0 ? 1 : 0) + digits + (Decimals > 0 ? Decimals + 1 : 0);  // no sign for 0
    if (static_cast<std::size_t>(width) > length) {
      std::memset(out, ' ', kQuickRoom);  // a fixed size: a few moves
      p += static_cast<std::size_t>(width) - length;
    }
    if (value < 0) *p++ = '-';
    p += digits;
    char* d = p;
    while (integer >= 100) {
      d -= 2;
      std::memcpy(d, kTwoDigits + 2 * (integer % 100), 2);
      integer /= 100;
    }
    if (integer >= 10) {
      std::memcpy(d - 2, kTwoDigits + 2 * integer, 2);
    } else {
      d[-1] = static_cast<char>('0' + integer);
    }
  } else {
    if (value < 0) *p++ = '-';
    p = std::to_chars(p, p + 16, integer).ptr;
  }
  if constexpr (Decimals > 0) {
    *p++ = '.';
    p += Decimals;
    char* d = p;
    for (int i = 0; i + 2 <= Decimals; i += 2) {
      d -= 2;
      std::memcpy(d, kTwoDigits + 2 * (rest % 100), 2);
      rest /= 100;
    }
    if constexpr (Decimals % 2 != 0) d[-1] = static_cast<char>('0' + rest);
  }
  return static_cast<std::size_t>(p - out);
}

// WriteFixedQuick with the decimals given at run time (a constant where the
// call is inlined); 0 as there, and for more than 9 decimals.
KELO_TEXT_INLINE std::size_t WriteFixedQuick(char* out, double value, int width, int decimals) {
  switch (decimals) {
    case 0: return WriteFixedQuick<0>(out, value, width);
    case 1: return WriteFixedQuick<1>(out, value, width);
    case 2: return WriteFixedQuick<2>(out, value, width);
    case 3: return WriteFixedQuick<3>(out, value, width);
    case 4: return WriteFixedQuick<4>(out, value, width);
    case 5: return WriteFixedQuick<5>(out, value, width);
    case 6: return WriteFixedQuick<6>(out, value, width);
    case 7: return WriteFixedQuick<7>(out, value, width);
    case 8: return WriteFixedQuick<8>(out, value, width);
    case 9: return WriteFixedQuick<9>(out, value, width);
    default: return 0;
  }
}

// WriteFixed, the usual values inline the quick way.
KELO_TEXT_INLINE std::size_t WriteFixedFast(char* out, double value, int width, int decimals) {
  const std::size_t n = WriteFixedQuick(out, value, width, decimals);
  return n != 0 ? n : WriteFixed(out, value, width, decimals);
}

// Writes into `out` (capacity bytes, NUL-terminated, cut when too small) and
// returns the length written. No allocation: for the hot writers.
std::size_t FormatFixedTo(char* out, std::size_t capacity, double value, int width, int decimals);
std::size_t FormatIntegerTo(char* out, std::size_t capacity, long long value, int width);

std::string FormatFixed(double value, int width, int decimals);
std::string FormatInteger(long long value, int width = 0);

// The value as FormatFixed writes it, but with more decimals where `decimals`
// would round it: the fewest that read back as exactly this value, as long
// as the text stays within maxLength characters. Otherwise as FormatFixed.
std::string FormatFixedExact(double value, int width, int decimals, int maxLength);

}  // namespace kelo::text
