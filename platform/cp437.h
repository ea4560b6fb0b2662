// Code page 437, the character set of the text page, in Unicode and in plain
// ASCII look-alikes for terminals without a UTF-8 locale.
#pragma once

#include <cstdint>

namespace kelo::platform {

char32_t Cp437ToUnicode(std::uint8_t ch);
char Cp437ToAscii(std::uint8_t ch);
// The code page 437 byte that shows this character (ASCII as itself), or -1.
int UnicodeToCp437(char32_t c);

// Box-drawing characters that a terminal's own line graphics can show.
enum class LineGlyph { None, UpperLeft, UpperRight, LowerLeft, LowerRight, Horizontal, Vertical, LeftTee, RightTee,
                       TopTee, BottomTee, Cross, Shade, Block };
LineGlyph Cp437LineGlyph(std::uint8_t ch);

}  // namespace kelo::platform
