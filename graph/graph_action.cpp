#include "graph/graph_action.h"

#include "graph/graph_data.h"
#include "graph/plot.h"
#include "graph/print_graph.h"
#include "graphics/graphics.h"
#include "menu/action.h"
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

void GraphAction(ActionCode code, std::string& graphFileName, bool& yReversed) {
  SetCursorVisible(false);
  if (code == CodeOf(Action::ReadGraphFile)) {
    ReadGraphFile(graphFileName);
  } else if (code >= CodeOf(Action::ShowGraph) && code <= CodeOf(Action::PrintGraphLast)) {
    if (!graphData.loaded) {
      MessageBox(1, 17, 80, 19, "No File Selected!  Use the files command to select a file");
    } else {
      AskGraphTitle();
      // The whole text screen saved and blanked while the graph is drawn.
      ScopedWindow blank(graphSavedWindow, FrameStyle::SingleFrame, 0, 0, "", 1, 1, 80, 25);
      GraphicsScreenScope graphicsScreen;
      if (code == CodeOf(Action::ShowGraph)) {
        PlotGraph(false, yReversed);
        ReadKey();
      } else {
        PrintGraph(code, graphFileName, yReversed);
      }
    }
  } else if (code == CodeOf(Action::ReverseY)) {
    yReversed = !yReversed;
  }
  SetCursorVisible(false);
}

}  // namespace kelo
