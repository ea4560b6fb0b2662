#include "screen/field.h"

namespace kelo {

std::uint8_t LastFieldExit = 0;

}  // namespace kelo
