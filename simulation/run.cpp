#include "simulation/run.h"

#include "screen/screen.h"

namespace kelo {

void RunAction(ActionCode) {
  // The runs come with the simulation screens; the cursor is left hidden as
  // after every run.
  SetCursorVisible(false);
}

}  // namespace kelo
