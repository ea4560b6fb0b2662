// The time-drawdown plot: a framed plot area with a dotted grid, numbered
// axes whose titles carry a power-of-ten multiplier, the title line, and the
// curve as straight lines between consecutive records.
#pragma once

#include <string>
#include <string_view>

#include "graph/graph_file.h"
#include "graph/graph_state.h"
#include "graphics/graphics.h"
#include "screen/screen.h"

namespace kelo {

// The longest graph title.
inline constexpr int kGraphTitleLength = 60;

// The family of a detected driver number; 6 (and unknown numbers) keep `current`.
DisplayFamily FamilyOfDriver(int driver, DisplayFamily current);

// Colour numbers the graph is drawn in.
struct GraphColours {
  int background = 0;
  int text = 15;
  int border = 15;
  int grid = 15;
  int plot = 15;
};

// The graph entries of the scheme in use.
GraphColours SchemeGraphColours();
// The graph entries of `scheme` (the command line's, without a console).
GraphColours SchemeGraphColours(const ColorScheme& scheme);
// What the printer sees: colour 1 on colour 0.
inline constexpr GraphColours kPrinterGraphColours{0, 1, 1, 1, 1};

// The label of an axis for its largest value: the decimal text of the largest
// power of ten, at most 1000000, that `value` exceeds; `label` (the current
// text) when it exceeds none.
std::string AxisMultiplier(double value, std::string_view label);

// Draws the graph of `data` (loaded, with its ranges) on `g`, which is reset
// to its defaults and cleared first. Needs the small font registered for
// the axis numbers.
void PlotGraph(graphics::GraphicsScreen& g, const GraphData& data, std::string_view title, bool yReversed,
               const GraphColours& colours);

// The plot of the graph commands: opens the library's graphics screen, sets the
// display family and draws the graph data with its title in the scheme's
// colours (for the printer on an EGA or VGA display, in the printer's).
// Returns true with the screen left open for the caller to close; false
// after "No Graphics Hardware Detected  " when it could not be opened.
bool PlotGraph(GraphState& graph, graphics::GraphicsLibrary& graphics, bool forPrinter, bool yReversed);

}  // namespace kelo
