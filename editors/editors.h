// The data editors and entry screens of the well field. Each gets the pick
// list of the menu item that started it as its form of fields.
#pragma once

#include <cstdint>
#include <string>

#include "menu/menu.h"
#include "wellfield/wellfield.h"

namespace kelo {

// What the editors work on: the program's well field, and the state the
// program keeps for them between uses.
struct EditorContext {
  WellField& field;
  // The search pattern of both well editors, kept for the whole run; its
  // first 10 characters take part in a search.
  std::string& searchPattern;
  // The field-exit byte the program's fields share (see EditField).
  std::uint8_t& fieldExit;
  // The directory the program started in, where F1 looks for help files first.
  const std::string& startDirectory;
};

void EditPumpingWells(PickList& form, const EditorContext& editing);
void EditObservationWells(PickList& form, const EditorContext& editing);
void EditGrid(PickList& form, const EditorContext& editing);
void EditTimeSteps(PickList& form, const EditorContext& editing);
void EditConfinedAquifer(PickList& form, const EditorContext& editing);
void EditUnconfinedAquifer(PickList& form, const EditorContext& editing);

// The cells of the field's grid as its observation points, numbered along X
// first and named "Grid# n"; the layout becomes Grid. False, with nothing
// changed, when the grid has more than 2000 cells.
bool GenerateGrid(WellField& field);

// Asks, and on Y deletes every observation point (typed wells too) and the
// grid definition; the layout becomes Unset.
void DeleteGrid(WellField& field);

}  // namespace kelo
