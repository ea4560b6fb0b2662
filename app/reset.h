// The program's reset of the well field: the data model back to its start-up
// state, and with it the state of other modules that belongs to a project but
// is not saved in the project file.
#pragma once

#include "app/app.h"

namespace kelo {

// The program's well field to its start-up values (ResetWellFieldData); also
// hides the text cursor, sets the field-exit byte to 0 and releases loaded
// graph data (graph data that is not loaded is left alone). Asks and shows
// nothing. Called at start-up, by "clear all data", and by whatever else
// starts a project afresh.
void ResetWellField(Program& program);

}  // namespace kelo
