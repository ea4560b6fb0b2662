// Field entry: a one-line text field with its own small editor, and integer
// and real entry with format and range checks.
#pragma once

#include <cstdint>
#include <string>

namespace kelo {

// The field-exit byte shared by the whole program: on entry to a field, 1
// lets the vertical keys end it; on return it says how the field ended
// (0 Esc, 1 Enter or Down, 2 Up, 3 Home, 4 End).
extern std::uint8_t LastFieldExit;

}  // namespace kelo
