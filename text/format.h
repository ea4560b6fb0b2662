// Number formatting as the program writes numbers everywhere: "w:d" is fixed
// point with d decimals, right-aligned in w characters and wider when the
// number needs more; an integer of width w is right-aligned in w characters.
#pragma once

#include <cstddef>
#include <string>

namespace kelo::text {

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
