// The graph commands: reading a graph file, the plot, the printed graph and
// the direction of the drawdown axis.
#pragma once

#include <cstdint>
#include <string>

#include "graph/graph_state.h"
#include "graphics/graphics.h"
#include "printer/printer.h"

namespace kelo {

// What a graph action does; the action table holds one for each of the
// codes 20 to 29, 34 and 35.
struct GraphCommand {
  enum class Kind { Nothing, ReadFile, Show, Print, ReverseY };
  Kind kind = Kind::Nothing;
  int bitImageMode = 0;  // Print: the ESC/P bit-image mode of the density (1, 2, 3, 4 or 6)
};

// What the graph commands work on: the program's graph state, graphics
// library and printer,
// the well field's graph file name and drawdown axis direction, the
// field-exit byte the program's fields share, and the directory the program
// started in (for the file picker).
struct GraphContext {
  GraphState& graph;
  graphics::GraphicsLibrary& graphics;
  PrinterDevice& printer;
  std::string& graphFileName;
  bool& yReversed;
  std::uint8_t& fieldExit;
  const std::string& startDirectory;
};

void GraphAction(const GraphCommand& command, const GraphContext& context);

}  // namespace kelo
