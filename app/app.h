// The frame of the program: start-up, the title screen, the main screen, the
// main loop with its hot keys, the dispatch of action codes and shutdown.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "editors/editors.h"
#include "graph/graph_action.h"
#include "graph/graph_state.h"
#include "menu/menu.h"
#include "printer/printer.h"
#include "screen/color_config.h"
#include "screen/windows.h"
#include "simulation/run.h"
#include "wellfield/wellfield.h"

namespace kelo {

extern const std::string versionText;

// What the full-screen program holds while it runs: made once by RunKelo and
// handed to the actions, each of which works on the parts it needs.
struct Program {
  WellField wellField;
  GraphState graph;
  graphics::GraphicsLibrary graphics;
  PrinterDevice printer;
  ColorConfig colors;
  std::string searchPattern;   // of the well editors
  std::uint8_t fieldExit = 0;  // the field-exit byte the program's fields share
  // The directory the program started in, taken by RunKelo at start-up: the
  // help files are looked for there first, the file picker's browse ends
  // there, and the colour configuration and the printer spool file live
  // there. The contexts hand it on read-only.
  std::string startDirectory;

  std::unique_ptr<Menu> menuTree;  // owns the tree rootMenu points into
  Menu* rootMenu = nullptr;
  Menu* currentMenu = nullptr;
  bool quitRequested = false;
  bool hotKeyBoxVisible = false;
  SavedWindow hotKeySavedWindow;
  SavedWindow generalSavedWindow;
  SavedWindow fullScreenSavedWindow;

  EditorContext editing() { return {wellField, searchPattern, fieldExit, startDirectory}; }
  RunContext running() { return {wellField, printer, fieldExit, startDirectory}; }
  GraphContext graphing() {
    return {graph, graphics, printer, wellField.graphFileName, wellField.yReversed, fieldExit, startDirectory};
  }
};

// Runs the whole program on the installed console and returns its exit code.
// With `startupProject`, the program starts with that well field in place of
// the empty one, as loading it from a project file would leave it.
int RunKelo(const WellField* startupProject = nullptr);
// The same on `program`, made by the caller (a test reads it afterwards).
int RunKelo(Program& program, const WellField* startupProject = nullptr);

void DispatchAction(ActionCode code, Program& program);
void DispatchDataAction(Program& program, ActionCode code);
void SetHotKeyBox(Program& program, bool show);
void DrawStatusPanel(const WellField& field);
void ShowTitleScreen(Program& program);

// The title bar: 22 blanks, "Kelo ", the version, blanks to column 80.
std::string TitleBarText();

}  // namespace kelo
