#include "editors/editors.h"

namespace kelo {

// The editors are built one by one; until then their menu items do nothing.
void EditPumpingWells(PickList&) {}
void EditObservationWells(PickList&) {}
void EditGrid(PickList&) {}

}  // namespace kelo
