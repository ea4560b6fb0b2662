// The data editors and entry screens of the well field. Each gets the pick
// list of the menu item that started it as its form of fields.
#pragma once

#include "menu/menu.h"

namespace kelo {

void EditPumpingWells(PickList& form);
void EditObservationWells(PickList& form);
void EditGrid(PickList& form);
void EditTimeSteps(PickList& form);
void EditConfinedAquifer(PickList& form);
void EditUnconfinedAquifer(PickList& form);

}  // namespace kelo
