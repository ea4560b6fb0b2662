/*
 * Reads a whole text as one decimal number, or fails and leaves the caller's value untouched. Both
 * parsers take the sign off themselves, because std::from_chars accepts no plus, and convert the
 * magnitude alone. The real parser first checks the form by hand, since from_chars would also take
 * "inf" and "nan".
 */
#include "text/number_text.h"

#include <charconv>
#include <climits>
#include <cstdint>
#include <system_error>

namespace kelo::text {

namespace {
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
}  // namespace

bool ParseDecimalInteger(std::string_view t, std::int64_t& value) {
  std::size_t i = 0;
  bool negative = false;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) negative = t[i++] == '-';
  if (i == t.size()) return false;
  const char* first = t.data() + i;
  const char* last = t.data() + t.size();
  std::uint64_t magnitude = 0;
  // The unsigned target makes a second sign fail, as in "+-5".
  auto [end, ec] = std::from_chars(first, last, magnitude);
  if (ec != std::errc() || end != last) return false;
  if (negative) {
    // The negative side reaches one further, to 2^63. That magnitude has no positive int64_t to
    // negate, so it is mapped to INT64_MIN directly.
    if (magnitude > static_cast<std::uint64_t>(INT64_MAX) + 1) return false;
    value = magnitude == static_cast<std::uint64_t>(INT64_MAX) + 1 ? INT64_MIN
                                                                   : -static_cast<std::int64_t>(magnitude);
  } else {
    if (magnitude > static_cast<std::uint64_t>(INT64_MAX)) return false;
    value = static_cast<std::int64_t>(magnitude);
  }
  return true;
}

bool ParseDecimalReal(std::string_view t, double& value) {
  std::size_t i = 0;
  bool negative = false;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) negative = t[i++] == '-';
  const std::size_t start = i;
  std::size_t digits = 0;
  while (i < t.size() && IsDigit(t[i])) ++i, ++digits;
  if (i < t.size() && t[i] == '.') {
    ++i;
    while (i < t.size() && IsDigit(t[i])) ++i, ++digits;
  }
  // Digits on both sides of the point count together: "5." and ".5" pass, "." does not.
  if (digits == 0) return false;
  if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
    ++i;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
    std::size_t exponentDigits = 0;
    while (i < t.size() && IsDigit(t[i])) ++i, ++exponentDigits;
    if (exponentDigits == 0) return false;
  }
  if (i != t.size()) return false;
  double magnitude = 0;
  auto [end, ec] = std::from_chars(t.data() + start, t.data() + t.size(), magnitude);
  if (ec != std::errc() || end != t.data() + t.size()) return false;  // out of range among them
  value = negative ? -magnitude : magnitude;
  return true;
}

}  // namespace kelo::text
