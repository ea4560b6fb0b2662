// What the graph commands keep for the whole run: the graph file read, the
// title typed for the plot and the print, and the display's memory layout.
#pragma once

#include <string>

#include "graph/graph_file.h"
#include "screen/windows.h"

namespace kelo {

// The memory layout of the display, which the printed graph reads.
enum class DisplayFamily { CgaFamily, EgaVgaFamily };

struct GraphState {
  // The graph file read; released when the next one is read or the well
  // field is reset.
  GraphData data;
  // Typed by the user before every plot and print; at most 60 characters.
  std::string title;
  DisplayFamily displayFamily = DisplayFamily::CgaFamily;
  // The version the printed header names ("KELO Ver ...").
  std::string versionText;
  // The title box and the blanked text screen while the graph is drawn.
  SavedWindow savedWindow;
};

}  // namespace kelo
