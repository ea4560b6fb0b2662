// Number formatting as the program writes numbers everywhere: "w:d" is fixed
// point with d decimals, right-aligned in w characters and wider when the
// number needs more; an integer of width w is right-aligned in w characters.
//
// The digits are those of printf's "%*.*f" (the exact binary value rounded
// to d decimals, a tie to even), except that a value of exactly zero never
// shows a minus sign. They are made without printf: the writers format
// millions of numbers.
#pragma once

#include <cstddef>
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
