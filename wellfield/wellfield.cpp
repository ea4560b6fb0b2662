#include "wellfield/wellfield.h"

#include <algorithm>

namespace kelo {

namespace {

// The start-up state, built once from the member initialisers. Copying it
// into a field reuses the field's own storage: no allocation, no large
// temporary on the stack.
const WellField& StartUpState() {
  static const WellField state;
  return state;
}

}  // namespace

void ClearPumpingWells(WellField& field) {
  for (auto& well : field.pumpingWells) well = PumpingWell{};
}


void ClearObservationPoints(WellField& field, int first, int last) {
  first = std::max(first, 1);
  last = std::min(last, kMaxObservationPoints);
  for (int slot = first; slot <= last; ++slot) field.observationPoint(slot) = ObservationPoint{};
}


void ResetWellFieldData(WellField& field) {
  if (&field != &StartUpState()) field = StartUpState();
}

}  // namespace kelo
