// The data editors and entry screens of the well field. Each gets the pick
// list of the menu item that started it as its form of fields.
#pragma once

#include <string>

#include "menu/menu.h"

namespace kelo {

void EditPumpingWells(PickList& form);
void EditObservationWells(PickList& form);
void EditGrid(PickList& form);
void EditTimeSteps(PickList& form);
void EditConfinedAquifer(PickList& form);
void EditUnconfinedAquifer(PickList& form);

// The search pattern of both well editors, kept for the whole run; its first
// 10 characters take part in a search.
extern std::string SearchPattern;

// The cells of the well field's grid as its observation points, numbered
// along X first and named "Grid# n"; the layout becomes Grid. False, with
// nothing changed, when the grid has more than 2000 cells.
bool GenerateGrid();

// Asks, and on Y deletes every observation point (typed wells too) and the
// grid definition; the layout becomes Unset.
void DeleteGrid();

}  // namespace kelo
