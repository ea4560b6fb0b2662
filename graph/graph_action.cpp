#include "graph/graph_action.h"

#include "screen/screen.h"

namespace kelo {

void GraphAction(ActionCode code, std::string&, bool& yReversed) {
  SetCursorVisible(false);
  // Reading, plotting and printing graphs come with the graph issue.
  if (code == 29) yReversed = !yReversed;
  SetCursorVisible(false);
}

}  // namespace kelo
