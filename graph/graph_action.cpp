/*
 * Carries out one graph command on the state it is handed: reading a graph file, drawing the
 * loaded data on the screen or the printer, or turning the drawdown axis round. Show and Print
 * need the data of an earlier successful read and otherwise only show a message. The title box and
 * the blanked text screen share one saved window, so the box has to be closed before the blank one
 * opens.
 */
#include "graph/graph_action.h"

#include "graph/graph_data.h"
#include "graph/plot.h"
#include "graph/print_graph.h"
#include "graphics/graphics.h"
#include "screen/field.h"
#include "screen/screen.h"
#include "screen/windows.h"

namespace kelo {

namespace {

void AskGraphTitle(const GraphContext& context) {
  ScopedWindow box(context.graph.savedWindow, FrameStyle::SingleFrame, Attr(WindowFrame), Attr(TextColor), "", 1,
                   13, 80, 15);
  SetCursorVisible(true);
  EditField({1, 1}, kGraphTitleLength, "Enter title: ", context.graph.title, context.fieldExit);
  SetCursorVisible(false);
}

// Closes the graphics screen when its scope ends, however it ends; closing
// a screen that was not opened does nothing.
struct GraphicsScreenScope {
  graphics::GraphicsLibrary& graphics;
  ~GraphicsScreenScope() { graphics.close(); }
};

}  // namespace

void GraphAction(const GraphCommand& command, const GraphContext& context) {
  using enum GraphCommand::Kind;
  GraphState& graph = context.graph;
  SetCursorVisible(false);
  if (command.kind == ReadFile) {
    ReadGraphFile(graph.data, context.graphFileName, context.startDirectory);
  } else if (command.kind == Show || command.kind == Print) {
    if (!graph.data.loaded) {
      MessageBox(1, 17, 80, 19, "No File Selected!  Use the files command to select a file");
    } else {
      AskGraphTitle(context);
      // The whole text screen saved and blanked while the graph is drawn.
      ScopedWindow blank(graph.savedWindow, FrameStyle::SingleFrame, 0, 0, "", 1, 1, 80, 25);
      // Declared after the blank window and so destroyed before it: the graphics screen closes
      // first, then the text screen comes back.
      GraphicsScreenScope graphicsScreen{context.graphics};
      if (command.kind == Show) {
        PlotGraph(graph, context.graphics, false, context.yReversed);
        // Without this wait the scope's end would close the plot as soon as it was drawn.
        ReadKey();
      } else {
        PrintGraph(graph, context.graphics, context.printer, command.bitImageMode, context.graphFileName,
                   context.yReversed);
      }
    }
  } else if (command.kind == ReverseY) {
    // The flag is a reference, so the change outlives this call and the next plot or print uses
    // it.
    context.yReversed = !context.yReversed;
  }
  SetCursorVisible(false);
}

}  // namespace kelo
