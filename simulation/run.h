// Simulation runs started from the menus: results on the screen, the printed
// report, the X,Y,Z and time-drawdown files, and the elevation of Z.
#pragma once

#include "menu/menu.h"

namespace kelo {

// Codes 16, 17, 18, 19, 32 and 43.
void RunAction(ActionCode code);

}  // namespace kelo
