#include "app/reset.h"

#include "graph/graph_data.h"
#include "screen/field.h"
#include "screen/screen.h"
#include "wellfield/wellfield.h"

namespace kelo {

void ResetWellField() {
  ResetWellFieldData(wellField);
  SetCursorVisible(false);
  LastFieldExit = 0;
  if (graphData.loaded) ReleaseGraphData();
}

}  // namespace kelo
