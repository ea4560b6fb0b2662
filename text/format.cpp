#include "text/format.h"

#include <cmath>
#include <cstdio>
#include <string_view>

#include "text/number_text.h"

namespace kelo::text {

std::size_t FormatFixedTo(char* out, std::size_t capacity, double value, int width, int decimals) {
  if (capacity == 0) return 0;
  if (decimals < 0) decimals = 0;
  if (width < 0) width = 0;
  if (value == 0.0) value = 0.0;  // no "-0.00"
  int n = std::snprintf(out, capacity, "%*.*f", width, decimals, value);
  if (n < 0) {
    out[0] = '\0';
    return 0;
  }
  return static_cast<std::size_t>(n) < capacity ? static_cast<std::size_t>(n) : capacity - 1;
}

std::size_t FormatIntegerTo(char* out, std::size_t capacity, long long value, int width) {
  if (capacity == 0) return 0;
  if (width < 0) width = 0;
  int n = std::snprintf(out, capacity, "%*lld", width, value);
  if (n < 0) {
    out[0] = '\0';
    return 0;
  }
  return static_cast<std::size_t>(n) < capacity ? static_cast<std::size_t>(n) : capacity - 1;
}

std::string FormatFixed(double value, int width, int decimals) {
  char buffer[400];
  std::size_t n = FormatFixedTo(buffer, sizeof buffer, value, width, decimals);
  return std::string(buffer, n);
}

std::string FormatInteger(long long value, int width) {
  char buffer[64];
  std::size_t n = FormatIntegerTo(buffer, sizeof buffer, value, width);
  return std::string(buffer, n);
}

std::string FormatFixedExact(double value, int width, int decimals, int maxLength) {
  if (decimals < 0) decimals = 0;
  constexpr int kMostDecimals = 17;  // enough for any double that fits a field
  char buffer[400];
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
