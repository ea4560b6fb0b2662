#include "app/pending.h"

namespace kelo {

WellField wellField;
void ResetWellField() { wellField = WellField{}; }

}  // namespace kelo
