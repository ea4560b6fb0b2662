// Code page 437, the character set of the text page, in Unicode and in plain
// ASCII look-alikes for terminals without a UTF-8 locale.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace kelo::platform {

char32_t Cp437ToUnicode(std::uint8_t ch);
char Cp437ToAscii(std::uint8_t ch);
// The code page 437 byte that shows this character (ASCII as itself), or -1.
int UnicodeToCp437(char32_t c);

// UTF-8 text (a file name) as code page 437 text, one byte a character, cut
// to maxCharacters characters. A character without a code page 437 form, and
// a byte that starts no valid UTF-8 sequence, shows as '?'.
std::string Cp437FromUtf8(std::string_view text, std::size_t maxCharacters);

// Box-drawing characters that a terminal's own line graphics can show.
enum class LineGlyph { None, UpperLeft, UpperRight, LowerLeft, LowerRight, Horizontal, Vertical, LeftTee, RightTee,
                       TopTee, BottomTee, Cross, Shade, Block };
LineGlyph Cp437LineGlyph(std::uint8_t ch);

}  // namespace kelo::platform
