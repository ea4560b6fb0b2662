// Reading numbers from text the way every reader of the program does: plain
// decimal notation, no locale, no "inf", "nan" or hexadecimal.
#pragma once

#include <cstdint>
#include <string_view>

namespace kelo::text {

// An optional sign and decimal digits, nothing else; false when the value
// does not fit 64 bits.
bool ParseDecimalInteger(std::string_view text, std::int64_t& value);

// An optional sign, digits with an optional decimal point (a digit on at
// least one side of it), an optional exponent; nothing else. False when the
// value does not fit a double.
bool ParseDecimalReal(std::string_view text, double& value);

}  // namespace kelo::text
