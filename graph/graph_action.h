// The graph commands: reading a graph file, the plot, the printed graph and
// the direction of the drawdown axis.
#pragma once

#include <string>

#include "menu/action.h"

namespace kelo {

// Codes 20 to 29, 34 and 35.
void GraphAction(ActionCode code, std::string& graphFileName, bool& yReversed);

}  // namespace kelo
