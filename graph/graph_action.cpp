#include "graph/graph_action.h"

#include "screen/screen.h"

namespace kelo {

void GraphAction(ActionCode code, std::string&, bool& yReversed) {
  SetCursorVisible(false);
  // Of the graph menu's codes, only Reverse Y (29) does anything yet: it
  // turns the drawdown axis round.
  if (code == 29) yReversed = !yReversed;
  SetCursorVisible(false);
}

}  // namespace kelo
