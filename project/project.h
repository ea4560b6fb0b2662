// Saving the well field to a project file and loading it again.
#pragma once

namespace kelo {

void SaveProject();
void LoadProject();

}  // namespace kelo
