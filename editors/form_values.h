// What the editors' forms share: the window of a pick list used as a form,
// and the values written beside its lines.
#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string_view>

#include "menu/menu.h"
#include "menu/navigation.h"
#include "screen/field.h"
#include "screen/screen.h"
#include "screen/windows.h"

namespace kelo {

// A pick list's window, opened by the constructor (OpenPickList) and closed
// when the scope ends, an exception's unwinding included.
class PickListWindow {
 public:
  PickListWindow(PickList& list, std::string_view title) { OpenPickList(list, title, saved_); }
  ~PickListWindow() {
    if (saved_.isOpen()) CloseWindow(saved_);
  }
  PickListWindow(const PickListWindow&) = delete;
  PickListWindow& operator=(const PickListWindow&) = delete;

 private:
  SavedWindow saved_;
};

// Writes a value at `at` in the current window in "Menu Color",
// after blanking the rest of the row so that no digits of a wider earlier
// value stay behind. kind 'I': rounded to an integer, else fixed point.
inline void ShowValue(Position at, char kind, double value, int width, int decimals) {
  static constexpr std::string_view kBlanks =
      "                                                                                ";
  const std::uint8_t attr = Attr(MenuColor);
  const int rest = CurrentWindow().width() - at.column + 1;
  if (rest > 0) WriteLine(at, attr, kBlanks.substr(0, static_cast<std::size_t>(rest)));
  WriteNumberAt(at, attr, kind, value, width, decimals);
}

// Integer entry of a count held as an int: the field works in 16 bits, so a
// value beyond them (from a file) is offered at the nearest 16-bit bound and
// kept as it was unless a new value is entered.
inline void ReadCount(Position at, int low, int high, int maxLength, int& count, std::uint8_t& fieldExit) {
  using Limits = std::numeric_limits<std::int16_t>;
  const auto start = static_cast<std::int16_t>(std::clamp<int>(count, Limits::min(), Limits::max()));
  std::int16_t value = start;
  ReadNumber(at, low, high, maxLength, value, "", fieldExit);
  if (value != start) count = value;
}

}  // namespace kelo
