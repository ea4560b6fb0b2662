// The graph commands: reading a graph file, the plot, the printed graph and
// the direction of the drawdown axis.
#pragma once

#include <string>

namespace kelo {

// What a graph action does; the action table holds one for each of the
// codes 20 to 29, 34 and 35.
struct GraphCommand {
  enum class Kind { Nothing, ReadFile, Show, Print, ReverseY };
  Kind kind = Kind::Nothing;
  int bitImageMode = 0;  // Print: the ESC/P bit-image mode of the density (1, 2, 3, 4 or 6)
};

void GraphAction(const GraphCommand& command, std::string& graphFileName, bool& yReversed);

}  // namespace kelo
