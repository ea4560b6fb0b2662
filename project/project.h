// Saving the well field to a project file and loading it again.
#pragma once

#include "wellfield/wellfield.h"

namespace kelo {

// Each asks for the file, then saves `field` to it or loads it into `field`
// (which stays as it was when the file is refused).
void SaveProject(WellField& field);
void LoadProject(WellField& field);

}  // namespace kelo
