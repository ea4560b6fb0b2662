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

SavedWindow graphSavedWindow;

void AskGraphTitle() {
  ScopedWindow box(graphSavedWindow, FrameStyle::SingleFrame, Attr(WindowFrame), Attr(TextColor), "", 1, 13, 80, 15);
  SetCursorVisible(true);
  bool escaped = false;
  EditField(1, 1, kGraphTitleLength, "Enter title: ", graphTitle, escaped, LastFieldExit);
  SetCursorVisible(false);
}

// Closes the graphics screen when its scope ends, however it ends; closing
// a screen that was not opened does nothing.
struct GraphicsScreenScope {
  ~GraphicsScreenScope() { graphics::CloseGraphics(); }
};

}  // namespace

void GraphAction(const GraphCommand& command, std::string& graphFileName, bool& yReversed) {
  using enum GraphCommand::Kind;
  SetCursorVisible(false);
  if (command.kind == ReadFile) {
    ReadGraphFile(graphFileName);
  } else if (command.kind == Show || command.kind == Print) {
    if (!graphData.loaded) {
      MessageBox(1, 17, 80, 19, "No File Selected!  Use the files command to select a file");
    } else {
      AskGraphTitle();
      // The whole text screen saved and blanked while the graph is drawn.
      ScopedWindow blank(graphSavedWindow, FrameStyle::SingleFrame, 0, 0, "", 1, 1, 80, 25);
      GraphicsScreenScope graphicsScreen;
      if (command.kind == Show) {
        PlotGraph(false, yReversed);
        ReadKey();
      } else {
        PrintGraph(command.bitImageMode, graphFileName, yReversed);
      }
    }
  } else if (command.kind == ReverseY) {
    yReversed = !yReversed;
  }
  SetCursorVisible(false);
}

}  // namespace kelo
