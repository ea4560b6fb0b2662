#include "project/project.h"

#include "screen/screen.h"

namespace kelo {

// Project files come with the file picker; the cursor is left hidden as after
// every save and load.
void SaveProject() { SetCursorVisible(false); }
void LoadProject() { SetCursorVisible(false); }

}  // namespace kelo
