// Values written beside the lines of an editor's form.
#pragma once

#include <cstdint>
#include <string_view>

#include "screen/screen.h"

namespace kelo {

// Writes a value at (column, row) of the current window in "Menu Color",
// after blanking the rest of the row so that no digits of a wider earlier
// value stay behind. kind 'I': rounded to an integer, else fixed point.
inline void ShowValue(int column, int row, char kind, double value, int width, int decimals) {
  static constexpr std::string_view kBlanks =
      "                                                                                ";
  const std::uint8_t attr = Attr(MenuColor);
  const int rest = CurrentWindow().width() - column + 1;
  if (rest > 0) WriteLine(column, row, attr, kBlanks.substr(0, static_cast<std::size_t>(rest)));
  WriteNumberAt(column, row, attr, kind, value, width, decimals);
}

}  // namespace kelo
