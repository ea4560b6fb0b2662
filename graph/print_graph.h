// The printed graph: a text header, the graph as ESC/P bit-image bands of
// eight rows, and two status lines, to the printer channel.
#pragma once

#include <string>
#include <string_view>

#include "graph/graph_state.h"
#include "graphics/graphics.h"
#include "printer/printer.h"

namespace kelo {

// The bytes of the screen image: line spacing of 8 dots, one band of eight
// rows per line (ESC "L" for mode 1, ESC "*" mode otherwise, then one byte a
// column, the band's top row in bit 7), line spacing back to 1/6 inch. A
// pixel prints as a dot when bit 0 of its colour number is 1.
void AppendScreenImage(const graphics::GraphicsScreen& g, int bitImageMode, std::string& out);

// Sends the printer reset until the printer takes it. On failure the top
// line of the screen asks the user to fix the printer, the next one tells
// the spool file and the reason; Enter (or any key) tries again, opening the
// spool anew, and Esc gives up. True when the printer took the reset. Every
// try opens the path `printer` was last opened on (see OpenPrinterDevice).
bool CheckPrinter(PrinterDevice& printer);
// Each true when the printer took all of its bytes.
bool PrintGraphHeader(const GraphState& graph, PrinterDevice& printer);
bool PrintScreenImage(PrinterDevice& printer, const graphics::GraphicsScreen& g, int bitImageMode);
bool PrintGraphStatus(PrinterDevice& printer, const std::string& graphFileName, bool yReversed);

// The printed graph in bit-image mode `bitImageMode` (codes 24 to 28 print
// in modes 1, 2, 3, 4 and 6), with the graph data loaded and the text screen
// saved and blanked: check, header, plot, image, status, graphics screen
// closed. A
// printer that stops taking data after the check gets nothing more, and the
// user is told the graph is incomplete.
void PrintGraph(GraphState& graph, graphics::GraphicsLibrary& graphics, PrinterDevice& printer, int bitImageMode,
                const std::string& graphFileName, bool yReversed);

}  // namespace kelo
