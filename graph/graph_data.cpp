#include "graph/graph_data.h"

namespace kelo {

GraphData graphData;

void ReleaseGraphData() {
  graphData.records.clear();
  graphData.records.shrink_to_fit();
  graphData.loaded = false;
}

}  // namespace kelo
