#include "text/format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "text/number_text.h"

namespace kelo::text {

namespace {

constexpr double kPowersOfTen[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};
constexpr std::uint64_t kIntegerPowersOfTen[] = {1,      10,      100,      1000,      10000,
                                                 100000, 1000000, 10000000, 100000000, 1000000000};

// Below this the scaled value and its integer are exact enough for the
// quick path (2^53).
constexpr double kQuickLimit = 9007199254740992.0;

// The digits of |value| with `decimals` decimals, the quick way: scale, and
// take the nearest integer when the product is clearly away from a tie.
// The product carries at most half an ulp of error, so a fraction further
// than two ulps from 0.5 rounds the same way as the exact value would.
// Returns the length, or 0 when the exact conversion has to decide.
std::size_t QuickDigits(char* out, double magnitude, int decimals) {
  if (decimals >= static_cast<int>(std::size(kPowersOfTen))) return 0;
  const double scaled = magnitude * kPowersOfTen[decimals];
  if (!(scaled < kQuickLimit)) return 0;
  const double whole = std::floor(scaled);
  const double fraction = scaled - whole;
  const double doubt = 2 * scaled * 0x1p-53;
  if (std::fabs(fraction - 0.5) <= doubt) return 0;
  std::uint64_t n = static_cast<std::uint64_t>(whole) + (fraction > 0.5 ? 1 : 0);
  const std::uint64_t unit = kIntegerPowersOfTen[decimals];
  char* p = std::to_chars(out, out + 24, n / unit).ptr;
  if (decimals > 0) {
    *p++ = '.';
    std::uint64_t rest = n % unit;
    for (int i = decimals - 1; i >= 0; --i) {
      p[i] = static_cast<char>('0' + rest % 10);
      rest /= 10;
    }
    p += decimals;
  }
  return static_cast<std::size_t>(p - out);
}

}  // namespace

std::size_t WriteFixed(char* out, double value, int width, int decimals) {
  width = std::clamp(width, 0, kMaxWidth);
  decimals = std::clamp(decimals, 0, kMaxDecimals);
  if (value == 0.0) value = 0.0;  // no "-0.00"
  // The sign and the digits, right-aligned at the end of a scratch area.
  char digits[kFixedCapacity];
  std::size_t length = 0;
  const bool negative = std::signbit(value);
  if (std::isfinite(value)) {
    length = QuickDigits(digits + 1, std::fabs(value), decimals);
    if (length == 0) {
      auto result =
          std::to_chars(digits + 1, digits + sizeof digits, std::fabs(value), std::chars_format::fixed, decimals);
      length = static_cast<std::size_t>(result.ptr - (digits + 1));
    }
  } else if (std::isnan(value)) {
    std::memcpy(digits + 1, "nan", 3);
    length = 3;
  } else {
    std::memcpy(digits + 1, "inf", 3);
    length = 3;
  }
  char* start = digits + 1;
  if (negative) {
    *--start = '-';
    ++length;
  }
  std::size_t pad = length < static_cast<std::size_t>(width) ? static_cast<std::size_t>(width) - length : 0;
  std::memset(out, ' ', pad);
  std::memcpy(out + pad, start, length);
  return pad + length;
}

std::size_t FormatFixedTo(char* out, std::size_t capacity, double value, int width, int decimals) {
  if (capacity == 0) return 0;
  char buffer[kFixedCapacity];
  std::size_t n = std::min(WriteFixed(buffer, value, width, decimals), capacity - 1);
  std::memcpy(out, buffer, n);
  out[n] = '\0';
  return n;
}

std::size_t FormatIntegerTo(char* out, std::size_t capacity, long long value, int width) {
  if (capacity == 0) return 0;
  width = std::clamp(width, 0, kMaxWidth);
  char digits[32];
  const std::size_t length =
      static_cast<std::size_t>(std::to_chars(digits, digits + sizeof digits, value).ptr - digits);
  const std::size_t pad = length < static_cast<std::size_t>(width) ? static_cast<std::size_t>(width) - length : 0;
  std::size_t n = 0;
  for (; n < pad && n + 1 < capacity; ++n) out[n] = ' ';
  for (std::size_t i = 0; i < length && n + 1 < capacity; ++i) out[n++] = digits[i];
  out[n] = '\0';
  return n;
}

std::string FormatFixed(double value, int width, int decimals) {
  char buffer[kFixedCapacity];
  return std::string(buffer, WriteFixed(buffer, value, width, decimals));
}

std::string FormatInteger(long long value, int width) {
  char buffer[64];
  std::size_t n = FormatIntegerTo(buffer, sizeof buffer, value, width);
  return std::string(buffer, n);
}

std::string FormatFixedExact(double value, int width, int decimals, int maxLength) {
  if (decimals < 0) decimals = 0;
  constexpr int kMostDecimals = 17;  // enough for any double that fits a field
  char buffer[kFixedCapacity];
  for (int d = decimals; d <= kMostDecimals; ++d) {
    const std::size_t n = FormatFixedTo(buffer, sizeof buffer, value, width, d);
    if (d > decimals && static_cast<int>(n) > maxLength) break;
    std::string_view shown(buffer, n);
    while (!shown.empty() && shown.front() == ' ') shown.remove_prefix(1);
    double back = 0;
    if (ParseDecimalReal(shown, back) && back == value) return std::string(buffer, n);
  }
  return FormatFixed(value, width, decimals);
}

}  // namespace kelo::text
