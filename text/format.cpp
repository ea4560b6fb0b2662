/*
 * Turns numbers into right-aligned text. WriteFixed does the fixed-point work, first the quick way
 * and then by exact conversion, and the other fixed-point functions go through it with a scratch
 * buffer of kFixedCapacity bytes. Integers take their own path. FormatFixedExact repeats the
 * formatting with more decimals and parses each text back to see whether the value survived.
 */
#include "text/format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "text/number_text.h"

namespace kelo::text {

std::size_t WriteFixed(char* out, double value, int width, int decimals) {
  width = std::clamp(width, 0, kMaxWidth);
  decimals = std::clamp(decimals, 0, kMaxDecimals);
  if (value == 0.0) value = 0.0;  // no "-0.00"
  // A length of 0 can only mean "not decided", since any number written has at least one
  // character.
  if (const std::size_t quick = WriteFixedQuick(out, value, width, decimals); quick != 0) return quick;
  // The sign and the digits, right-aligned at the end of a scratch area.
  char digits[kFixedCapacity];
  std::size_t length = 0;
  const bool negative = std::signbit(value);
  if (std::isfinite(value)) {
    // The first byte stays free for the sign. The longest text, 309 integer digits, the point, 40
    // decimals and a sign, is 351 characters and fits the scratch area.
    auto result =
        std::to_chars(digits + 1, digits + sizeof digits, std::fabs(value), std::chars_format::fixed, decimals);
    length = static_cast<std::size_t>(result.ptr - (digits + 1));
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
  // Compared before subtracting, because the unsigned difference would wrap for a number longer
  // than its field.
  std::size_t pad = length < static_cast<std::size_t>(width) ? static_cast<std::size_t>(width) - length : 0;
  std::memset(out, ' ', pad);
  std::memcpy(out + pad, start, length);
  return pad + length;
}

std::size_t FormatFixedTo(char* out, std::size_t capacity, double value, int width, int decimals) {
  if (capacity == 0) return 0;
  char buffer[kFixedCapacity];
  // One byte is kept for the NUL: 123.456 as 10:3 into 6 bytes leaves "   12".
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
  // With 2 decimals asked, 0.125 gives "0.12", which reads back as another value; 3 decimals give
  // "0.125", which is returned if maxLength allows 5 characters. The length limit does not apply
  // to the first try.
  for (int d = decimals; d <= kMostDecimals; ++d) {
    const std::size_t n = FormatFixedTo(buffer, sizeof buffer, value, width, d);
    if (d > decimals && static_cast<int>(n) > maxLength) break;
    std::string_view shown(buffer, n);
    while (!shown.empty() && shown.front() == ' ') shown.remove_prefix(1);
    double back = 0;
    // Infinity and NaN never pass, as the parser rejects their text, and so end in the plain
    // format below.
    if (ParseDecimalReal(shown, back) && back == value) return std::string(buffer, n);
  }
  return FormatFixed(value, width, decimals);
}

}  // namespace kelo::text
