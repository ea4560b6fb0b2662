// The frame of the program: start-up, the title screen, the main screen, the
// main loop with its hot keys, the dispatch of action codes and shutdown.
#pragma once

#include <memory>
#include <string>

#include "menu/menu.h"
#include "screen/windows.h"
#include "wellfield/wellfield.h"

namespace kelo {

// Program-wide state of the frame.
extern std::unique_ptr<Menu> menuTree;  // owns the tree rootMenu points into
extern Menu* rootMenu;
extern Menu* currentMenu;
extern bool quitRequested;
extern bool hotKeyBoxVisible;
extern const std::string versionText;
extern SavedWindow hotKeySavedWindow;
extern SavedWindow generalSavedWindow;
extern SavedWindow fullScreenSavedWindow;

// Runs the whole program on the installed console and returns its exit code.
// With `startupProject`, the program starts with that well field in place of
// the empty one, as loading it from a project file would leave it.
int RunKelo(const WellField* startupProject = nullptr);

void DispatchAction(ActionCode code, Menu*& current);
void DispatchDataAction(Menu*& current, ActionCode code);
void SetHotKeyBox(bool show);
void DrawStatusPanel();
void ShowTitleScreen();

// The title bar: 22 blanks, "Kelo ", the version, blanks to column 80.
std::string TitleBarText();

}  // namespace kelo
