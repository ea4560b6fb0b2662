/*
 * Returns a Program to an empty project, releasing graph data only if some is loaded.
 */
#include "app/reset.h"

#include "graph/graph_data.h"
#include "screen/field.h"
#include "screen/screen.h"
#include "wellfield/wellfield.h"

namespace kelo {

void ResetWellField(Program& program) {
  ResetWellFieldData(program.wellField);
  SetCursorVisible(false);
  program.fieldExit = 0;
  if (program.graph.data.loaded) ReleaseGraphData(program.graph.data);
}

}  // namespace kelo
