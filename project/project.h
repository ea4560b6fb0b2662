// Saving the well field to a project file and loading it again.
#pragma once

#include <string>

#include "wellfield/wellfield.h"

namespace kelo {

// Each asks for the file, then saves `field` to it or loads it into `field`
// (which stays as it was when the file is refused). The file picker's browse
// may end in `startDirectory`, the directory the program started in.
void SaveProject(WellField& field, const std::string& startDirectory);
void LoadProject(WellField& field, const std::string& startDirectory);

}  // namespace kelo
