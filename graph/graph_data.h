// The time-drawdown curve read from a graph file, held for the plot and the
// printed graph until the next graph file is read or the well field is reset.
#pragma once

#include <vector>

namespace kelo {

struct GraphRecord {
  double time = 0;      // days
  double drawdown = 0;  // ft
};

struct GraphData {
  std::vector<GraphRecord> records;
  bool loaded = false;
  double minTime = 0, maxTime = 0, minDrawdown = 0, maxDrawdown = 0;
};

extern GraphData graphData;

// Removes all records and marks the data as not loaded.
void ReleaseGraphData();

}  // namespace kelo
