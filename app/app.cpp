/*
 * Runs the full-screen program from start-up to shutdown on one shared Program object. The main
 * loop hands a key to the menu code, which calls back with an action code or a hot key.
 * DispatchAction looks the code up in one table and follows the entry's route: straight to a
 * handler, through the status panel to a data handler, or to the graph module. F9 alone changes
 * the well field without a code. Handlers share the menu pointers and saved windows in Program, so
 * a window has to be closed before its saved slot serves another. Start-up fills the start
 * directory, well field, menu tree and colours before anything is drawn.
 */
#include "app/app.h"

#include <cstdio>
#include <string_view>

#include "app/actions.h"
#include "app/reset.h"
#include "editors/editors.h"
#include "graph/graph_action.h"
#include "graph/graph_colors.h"
#include "graph/graph_data.h"
#include "graph/print_graph.h"
#include "graph/resources.h"
#include "menu/menu_file.h"
#include "menu/navigation.h"
#include "platform/console.h"
#include "platform/cp437.h"
#include "platform/keys.h"
#include "platform/system.h"
#include "printer/printer.h"
#include "project/project.h"
#include "screen/color_config.h"
#include "screen/help.h"
#include "screen/screen.h"
#include "simulation/run.h"
#include "wellfield/wellfield.h"

namespace kelo {

// The extern declaration in app.h gives this constant external linkage; without it a const at
// namespace scope would be private to one source file.
const std::string versionText = "3.2";

namespace {

constexpr std::string_view kCreditLines[4] = {
    "A well-field drawdown program for hydrogeologists",
    "Theis non-equilibrium solution with superposition of pumping wells",
    "Confined and unconfined aquifers, reports, X,Y,Z files and graphs",
    "Written by the Kelo developers",
};

constexpr std::string_view kDisclaimer[5] = {
    "Kelo is meant for hydrogeologists and engineers who plan or check the pumping",
    "of wells. Its results come from an idealised analytical model (a homogeneous,",
    "isotropic aquifer of infinite extent, fully penetrating wells) and are",
    "estimates only: have them checked by a qualified person before relying on",
    "them. Kelo comes with no warranty of any kind, expressed or implied.",
};

constexpr std::string_view kHotKeyTexts[10] = {
    " F1 : Help       ", " F2 : Save File  ", " F3 : Read File  ",      " F4 : OS Shell   ",
    " F5 : Clear Data ", " F6 : Clear Menu ", " F7 : Read Graph File", " F8 : Graph File",
    " F9 : Reverse Y  ", " F10: Quit       ",
};

// The last value column is 20 + 29 - 1 = 48, which keeps values clear of the hot key box: that box
// starts at column 50 and shares rows 19 to 25 with the panel.
constexpr int kStatusValueWidth = 29;  // columns 20 to 48

// A file name of the status panel, by character (names are UTF-8), kept
// inside its column: a long path shows its end, where the file name is.
std::string StatusValue(const std::string& value) {
  // Converted before it is cut, because CP437 has one byte per character. Cut as UTF-8, a two-byte
  // letter would count twice against the 29 columns and could be split.
  return CutFromLeft(platform::Cp437FromUtf8(value, value.size()), kStatusValueWidth);
}

const char* AquiferText(AquiferType type) {
  switch (type) {
    case AquiferType::Confined: return "Confined";
    case AquiferType::Unconfined: return "Unconfined";
    // Any value besides the two aquifer types is shown as "None", so the panel has text before an
    // aquifer is entered.
    default: return "None";
  }
}

// Asks until Y or N is pressed and stores the answer in quitRequested. The main loop tests that
// flag after the current key has been handled, so nothing is torn down from inside a handler.
void QuitQuestion(Program& program) {
  ScopedWindow window(program.generalSavedWindow, FrameStyle::SingleFrame, Attr(WindowFrame), Attr(TextColor), "", 20,
                      10, 60, 13);
  int key = 0;
  do {
    WriteLine({1, 1}, Attr(TextColor), "             Quit?  (Y/N)");
    WriteLine({2, 1}, Attr(TextColor), "      Besure the data was saved.");
    // Folding to upper case lets y and n count as answers; any other key writes the question again
    // and waits.
    key = UpCase(CharacterOf(ReadKey()));
  } while (key != 'Y' && key != 'N');
  window.close();
  program.quitRequested = key == 'Y';
}

// The question belongs here because ResetWellField asks nothing itself. Any answer but yes leaves
// the data as it was.
void ClearAllData(Program& program) {
  if (AskYesNo(10, 11, 70, 13, "Clear ALL Kelo Data? (Y/N)")) ResetWellField(program);
}

// Covers the screen with a window, runs a shell on the console and then restores screen, cursor
// and directory. The call to runShell blocks the main loop, so no key is handled by the menus
// meanwhile.
void OperatingSystemShell(Program& program) {
  constexpr std::string_view kReturnHint = "Type <EXIT> to return to KELO";
  // The line on the terminal, where the shell starts: how a shell really ends.
  constexpr std::string_view kShellStartLine = "Type exit (or press Ctrl-D) to return to KELO";
  ScopedWindow window(program.fullScreenSavedWindow, FrameStyle::SingleFrame, Attr(WindowFrame), Attr(TextColor), "", 1,
                      1, 80, 25);
  // Widens the text window to the whole screen, so that the clearing takes the frame just drawn
  // with it.
  SetWindow(1, 1, 80, 25);
  ClearWindow();
  SetCursorVisible(true);
  WriteText(kReturnHint);
  WriteLineEnd();
  platform::InstalledConsole().runShell(kShellStartLine);  // a shell that does not start is not reported
  SetCursorVisible(false);
  window.close();
  // Returns to the start directory, even if another directory was current when the shell was
  // started.
  platform::ChangeDirectory(program.startDirectory);
}

// Lets the user change the colours, then closes and redraws the menus, background, title bar and
// hot key box, since what is already on the screen keeps its old attributes.
void RunColorUtility(Program& program) {
  {
    // The inner braces end this window's life before the main screen is rebuilt. Closed later, it
    // would put the old screen contents back over the new ones.
    ScopedWindow window(program.generalSavedWindow, FrameStyle::SingleFrame, Attr(WindowFrame), 0, "", 1, 1, 80, 25);
    ColorUtility(program.colors);
  }

  // A reference to the program's own pointer, so that a change made through it is seen by the main
  // loop.
  Menu*& current = program.currentMenu;
  Menu* rootMenu = program.rootMenu;
  // Rebuild the main screen in the colours now in use.
  if (current->parent != nullptr) current->parent->submenuOpen = false;
  // The current menu lies on top and is closed first. The test that follows keeps the root from
  // being closed twice when it is itself the current menu.
  CloseMenu(current);
  if (rootMenu != current) CloseMenu(rootMenu);
  SetWindow(1, 1, 80, 25);
  // The background colour sits in bits 4 to 6 of the attribute byte, and the mask drops bit 7. For
  // example 0x1F gives 1, and 0x9F gives 1 as well.
  SetTextBackground((Attr(TextColor) >> 4) & 0x07);
  ClearWindow();
  // Opened from the bottom up, so that a submenu is drawn over the root menu.
  OpenMenu(rootMenu);
  if (current != rootMenu) OpenMenu(current);
  WriteAt({1, 1}, Attr(TextColor), TitleBarText());
  if (program.hotKeyBoxVisible) {
    // Closing and opening again draws the box in the new colours. SetHotKeyBox does not touch
    // hotKeyBoxVisible, so the flag stays true throughout.
    SetHotKeyBox(program, false);
    SetHotKeyBox(program, true);
  }
  SetCursorVisible(false);
}

void RunGraphColorUtility(Program& program) {
  ScopedWindow window(program.fullScreenSavedWindow, FrameStyle::SingleFrame, Attr(WindowFrame), Attr(TextColor), "", 1,
                      1, 80, 25);
  // A true result means failure. It is kept until the window is closed, so that the message box
  // appears over the main screen.
  bool failed = GraphColorUtility(program.colors, program.graphics);
  SetCursorVisible(false);
  window.close();
  if (failed) MessageBox(1, 11, 80, 13, "No Hardware detected");
}

// Gives the pick list of the selected item, still owned by that item. Selections count from 1, so
// 0 or a number above itemCount yields null, as does an item without a pick list.
PickList* SelectedPickList(Menu& menu) {
  if (menu.selected < 1 || menu.selected > menu.itemCount()) return nullptr;
  return menu.selectedItem().pickList.get();
}

// Leaves the terminal blank with a visible cursor. Colours are set before ClearWindow because the
// clearing uses them, and closeDisplay comes last because the steps before it still write to the
// display.
void Shutdown(Program& program) {
  CloseAllMenus(program.rootMenu, program.currentMenu);
  SetCursorVisible(true);
  SetTextBackground(0);
  SetTextColor(15);
  SetWindow(1, 1, 80, 25);
  ClearWindow();
  platform::ChangeDirectory(program.startDirectory);
  platform::InstalledConsole().closeDisplay();
}

// After "Menu file not found": where the program looked and how to mend it.
std::string MenuFileMissingHint() {
  std::string hint = "\n\nkelo looked for ";
  hint += kMenuFileName;
  hint += " in:\n";
  for (const std::string& directory : MenuFileDirectories()) {
    hint += "  ";
    // A bare "." would not tell the user which directory was searched, so the full path of the
    // current directory is written in its place.
    hint += directory == "." ? platform::CurrentDirectory() + " (the current directory)" : directory;
    hint += '\n';
  }
  hint +=
      "To mend it: install Kelo (cmake --install build --prefix ~/.local),\n"
      "start it in a directory that holds kelo.MNI and the help files, or set\n"
      "KELO_DATA_DIR to the directory that holds them.\n";
  return hint;
}

// Keys that are not in the hot key table are ignored. Those with an action take the same path as a
// menu item, so both behave alike.
void HandleHotKey(Program& program, Key key) {
  const HotKey* hot = FindHotKey(key);
  if (hot == nullptr) return;
  if (hot->action) {
    DispatchAction(CodeOf(*hot->action), program);
  } else {
    // Nothing is drawn here: the main loop redraws the status panel after the key, and its
    // Y-Reversed row then shows the new value.
    program.wellField.yReversed = !program.wellField.yReversed;
  }
}

// The menus hand the codes and hot keys on with the current menu, which is
// the program's.
void MainLoop(Program& program) {
  // The callbacks capture program by reference and live no longer than this function. Their menu
  // argument goes unused because the handlers reach the current menu through program.
  const MenuCommands commands{[&program](ActionCode code, Menu*&) { DispatchAction(code, program); },
                              [&program](Key key, Menu*&) { HandleHotKey(program, key); }};
  // Cleared here because a caller may pass in a Program whose flag is still set.
  program.quitRequested = false;
  do {
    MenuLoopKey(ReadKey(), program.currentMenu, commands, program.startDirectory);
    // Redrawn after each key, so code that changes file names, counts or the aquifer type need not
    // refresh the panel itself.
    DrawStatusPanel(program.wellField);
  } while (!program.quitRequested);
}

}  // namespace

// With version "3.2" the text takes 22 + 5 + 3 = 30 characters, and resize adds 50 blanks. The
// full 80 columns matter because the bar has to overwrite whatever stood in row 1.
std::string TitleBarText() {
  std::string bar(22, ' ');
  bar += "Kelo ";
  bar += versionText;
  bar.resize(80, ' ');
  return bar;
}

void ShowTitleScreen(Program& program) {
  ScopedWindow window(program.generalSavedWindow, FrameStyle::SingleFrame, Attr(WindowFrame), Attr(TextColor), "", 1, 1,
                      80, 22);
  std::uint8_t text = Attr(TextColor);
  WriteLine({2, kCentred}, text, "Kelo");
  WriteLine({4, kCentred}, text, kCreditLines[0]);
  WriteLine({6, kCentred}, text, kCreditLines[1]);
  WriteLine({8, kCentred}, text, kCreditLines[2]);
  WriteLine({10, kCentred}, text, "Version " + versionText);
  WriteLine({11, kCentred}, text, kCreditLines[3]);
  // The five lines land in rows 14 to 18, between the credits and the prompt in row 20.
  for (int i = 0; i < 5; ++i) WriteLine({14 + i, 1}, text, kDisclaimer[i]);
  WriteLine({20, kCentred}, text, "<press return>");
  ReadKey();
  window.close();
  // Written after the window is closed, because the window covers row 1.
  WriteLine({1, 1}, Attr(TextColor), TitleBarText());
}

// Draws or removes the box but leaves hotKeyBoxVisible to the caller. Hiding relies on
// hotKeySavedWindow having been filled by an earlier showing, so the two calls have to alternate.
void SetHotKeyBox(Program& program, bool show) {
  if (!show) {
    CloseWindow(program.hotKeySavedWindow);
    return;
  }
  OpenWindow(FrameStyle::SingleFrame, Attr(WindowFrame), Attr(TextColor), " Hot Keys ", 50, 14, 80, 25,
             program.hotKeySavedWindow);
  // Rows 15 to 24 are exactly the ten rows between the frame lines at 14 and 25; another text
  // would need a taller box.
  for (int i = 0; i < 10; ++i) WriteAt({15 + i, 52}, Attr(TextColor), kHotKeyTexts[i]);
}

// Draws labels and values at fixed places on the screen, reading the well field without changing
// it.
void DrawStatusPanel(const WellField& field) {
  std::uint8_t text = Attr(TextColor);
  // Blanks first, or a shorter number would leave old characters behind: "999 K" written over
  // "1000 K" would read "999 KK".
  WriteAt({1, 67}, text, std::string(11, ' '));
  WriteAt({1, 67}, text, std::to_string(platform::FreeMemoryKilobytes()) + " K");
  const std::string blanks(kStatusValueWidth, ' ');
  // Clears the old values for the same reason, as a new file name may be shorter than the last
  // one.
  for (int row = 19; row <= 25; ++row) WriteAt({row, 20}, text, blanks);
  WriteAt({19, 1}, text, "Main File        ");
  WriteAt({19, 20}, text, StatusValue(field.mainFileName));
  WriteAt({20, 1}, text, "Graph File       ");
  WriteAt({20, 20}, text, StatusValue(field.graphFileName));
  WriteAt({21, 1}, text, "Number of Wells  ");
  WriteAt({21, 20}, text, std::to_string(field.pumpingWellCount));
  WriteAt({22, 1}, text, "# of Observ Wells");
  WriteAt({22, 20}, text, std::to_string(field.observationPointCount));
  WriteAt({23, 1}, text, "Y-Reversed       ");
  WriteAt({23, 20}, text, field.yReversed ? "True" : "False");
  WriteAt({24, 1}, text, "Aquifer          ");
  WriteAt({24, 20}, text, AquiferText(field.aquiferType));
}

namespace action_handlers {

void Quit(const ActionEntry&, Program& program) { QuitQuestion(program); }

// Makes the submenu current before opening it, so that the next key goes there. An item without a
// submenu changes nothing. The current menu must have a selected item, since the selection is not
// range-checked here.
void OpenSubmenu(const ActionEntry&, Program& program) {
  Menu*& current = program.currentMenu;
  if (Menu* submenu = current->selectedItem().submenu.get()) {
    current = submenu;
    OpenMenu(current);
  }
}

void Back(const ActionEntry&, Program& program) {
  // The root menu has no parent, so going back from it does nothing.
  if (program.currentMenu->parent != nullptr) CloseToParent(program.currentMenu);
}

// The editors show the pick list of the item that started them.
void EditPumpingWells(const ActionEntry&, Program& program) {
  // Without a pick list there is no form to show and the action does nothing. The kelo:: prefix
  // names the editor rather than this handler of the same name; the five editors below follow the
  // same pattern.
  if (PickList* form = SelectedPickList(*program.currentMenu)) kelo::EditPumpingWells(*form, program.editing());
}
void EditTimeSteps(const ActionEntry&, Program& program) {
  if (PickList* form = SelectedPickList(*program.currentMenu)) kelo::EditTimeSteps(*form, program.editing());
}
void EditConfinedAquifer(const ActionEntry&, Program& program) {
  if (PickList* form = SelectedPickList(*program.currentMenu)) kelo::EditConfinedAquifer(*form, program.editing());
}
void EditUnconfinedAquifer(const ActionEntry&, Program& program) {
  if (PickList* form = SelectedPickList(*program.currentMenu)) kelo::EditUnconfinedAquifer(*form, program.editing());
}
void EditObservationWells(const ActionEntry&, Program& program) {
  if (PickList* form = SelectedPickList(*program.currentMenu)) kelo::EditObservationWells(*form, program.editing());
}
void EditGrid(const ActionEntry&, Program& program) {
  if (PickList* form = SelectedPickList(*program.currentMenu)) kelo::EditGrid(*form, program.editing());
}

void LoadProject(const ActionEntry&, Program& program) { kelo::LoadProject(program.wellField, program.startDirectory); }
void SaveProject(const ActionEntry&, Program& program) { kelo::SaveProject(program.wellField, program.startDirectory); }
// One handler serves five table entries, which differ in the output and pacing held in entry.run.
void Run(const ActionEntry& entry, Program& program) { RunAction(program.running(), entry.run); }
void EnterZElevation(const ActionEntry&, Program& program) { kelo::EnterZElevation(program.running()); }
void Help(const ActionEntry&, Program& program) { ShowHelp("Kl-Menu.Hlp", program.startDirectory); }
void ColorUtility(const ActionEntry&, Program& program) { RunColorUtility(program); }
// The prefix selects the function that asks first, defined near the top, and not this handler.
void ClearAllData(const ActionEntry&, Program& program) { kelo::ClearAllData(program); }
void OperatingSystemShell(const ActionEntry&, Program& program) { kelo::OperatingSystemShell(program); }

void ToggleHotKeyBox(const ActionEntry&, Program& program) {
  // Box and flag have to change together. If they fell out of step, the next toggle would close a
  // box that is not open or open one twice.
  SetHotKeyBox(program, !program.hotKeyBoxVisible);
  program.hotKeyBoxVisible = !program.hotKeyBoxVisible;
}

void GraphColorUtility(const ActionEntry&, Program& program) { RunGraphColorUtility(program); }

}  // namespace action_handlers

namespace {

namespace h = action_handlers;
using enum ActionRoute;

using A = Action;
using GraphKind = GraphCommand::Kind;

// Every code with an action, and codes 4, 10, 11, 21, 22, 34 and 35, which
// take their route and do nothing there. Codes not listed do nothing.
constexpr ActionEntry kActions[] = {
    {A::Quit, Frame, h::Quit},
    {A::OpenSubmenu, Frame, h::OpenSubmenu},
    {A::Back, Frame, h::Back},
    {A::EditPumpingWells, Data, h::EditPumpingWells},
    {A::NoDataAction4, Data, nullptr},
    {A::EditTimeSteps, Data, h::EditTimeSteps},
    {A::EditConfinedAquifer, Data, h::EditConfinedAquifer},
    {A::EditUnconfinedAquifer, Data, h::EditUnconfinedAquifer},
    {A::EditObservationWells, Data, h::EditObservationWells},
    {A::EditGrid, Data, h::EditGrid},
    {A::NoDataAction10, Data, nullptr},
    {A::NoDataAction11, Data, nullptr},
    {A::LoadProject, Data, h::LoadProject},
    {A::SaveProject, Data, h::SaveProject},
    {A::RunStepwise, Data, h::Run, {RunOutput::Screen, Pacing::Stepping}},
    {A::RunPrinted, Data, h::Run, {RunOutput::Printer, Pacing::Stepping}},
    {A::WriteXyzFile, Data, h::Run, {RunOutput::XyzFile, Pacing::Stepping}},
    {A::WriteTimeDrawdownFile, Data, h::Run, {RunOutput::TimeDrawdownFile, Pacing::Stepping}},
    {A::ReadGraphFile, Graph, nullptr, {}, {GraphKind::ReadFile}},
    {A::NoGraphAction21, Graph, nullptr},
    {A::NoGraphAction22, Graph, nullptr},
    {A::ShowGraph, Graph, nullptr, {}, {GraphKind::Show}},
    {A::PrintGraphDoubleDensity, Graph, nullptr, {}, {GraphKind::Print, 1}},  // ESC "L"
    {A::PrintGraphHighSpeed, Graph, nullptr, {}, {GraphKind::Print, 2}},      // ESC "*" 2, and so on
    {A::PrintGraphQuadruple, Graph, nullptr, {}, {GraphKind::Print, 3}},
    {A::PrintGraphCrtI, Graph, nullptr, {}, {GraphKind::Print, 4}},
    {A::PrintGraphCrtII, Graph, nullptr, {}, {GraphKind::Print, 6}},
    {A::ReverseY, Graph, nullptr, {}, {GraphKind::ReverseY}},
    {A::Help, Frame, h::Help},
    {A::ColorUtility, Frame, h::ColorUtility},
    {A::RunContinuous, Data, h::Run, {RunOutput::Screen, Pacing::Continuous}},
    {A::ClearAllData, Data, h::ClearAllData},
    {A::NoGraphAction34, Graph, nullptr},
    {A::NoGraphAction35, Graph, nullptr},
    {A::OperatingSystemShell, Frame, h::OperatingSystemShell},
    {A::ToggleHotKeyBox, Frame, h::ToggleHotKeyBox},
    {A::EnterZElevation, Data, h::EnterZElevation},
    {A::GraphColorUtility, Frame, h::GraphColorUtility},
};

// The actions named here are also in kActions, so a hot key needs no handler of its own. F1 has no
// entry, and FindHotKey returns null for it.
constexpr HotKey kHotKeys[] = {
    {Key::F2, Action::SaveProject},
    {Key::F3, Action::LoadProject},
    {Key::F4, Action::OperatingSystemShell},
    {Key::F5, Action::ClearAllData},
    {Key::F6, Action::ToggleHotKeyBox},
    {Key::F7, Action::ReadGraphFile},
    {Key::F8, Action::ShowGraph},
    {Key::F9, std::nullopt},  // turns the drawdown axis round directly
    {Key::F10, Action::Quit},
};

}  // namespace

// Searches from the top, so the first entry would win if a code were listed twice. The pointer
// leads into a constant table and stays valid for the whole run.
const ActionEntry* FindAction(ActionCode code) {
  for (const ActionEntry& entry : kActions) {
    if (CodeOf(entry.action) == code) return &entry;
  }
  return nullptr;
}

const ActionEntry* FindAction(Action action) { return FindAction(CodeOf(action)); }

const HotKey* FindHotKey(Key key) {
  for (const HotKey& hot : kHotKeys) {
    if (hot.key == key) return &hot;
  }
  return nullptr;
}

// Redraws the panel before it looks at the code, so even a code without a handler, such as 4,
// refreshes the screen. The route test matters because this function can also be called directly:
// a frame or graph code then runs nothing.
void DispatchDataAction(Program& program, ActionCode code) {
  DrawStatusPanel(program.wellField);
  const ActionEntry* entry = FindAction(code);
  if (entry != nullptr && entry->route == ActionRoute::Data && entry->handler != nullptr) {
    entry->handler(*entry, program);
  }
}

void DispatchAction(ActionCode code, Program& program) {
  const ActionEntry* entry = FindAction(code);
  if (entry == nullptr) return;  // codes without an action
  switch (entry->route) {
    // There is no null test here, so a Frame entry in the table must have a handler, as all the
    // present ones do.
    case ActionRoute::Frame: entry->handler(*entry, program); break;
    case ActionRoute::Data: DispatchDataAction(program, code); break;
    // The entry's command says what to do, which is why graph entries need no handler; those for
    // codes 21, 22, 34 and 35 pass a default one.
    case ActionRoute::Graph: GraphAction(entry->graph, program.graphing()); break;
  }
}

int RunKelo(const WellField* startupProject) {
  // Large (the well field holds 2100 wells and points): on the heap.
  const auto program = std::make_unique<Program>();
  return RunKelo(*program, startupProject);
}

// Returns the failure code of the graphics registration, or 0 once it has got past that step. The
// caller owns program and can inspect it afterwards.
int RunKelo(Program& program, const WellField* startupProject) {
  // Graphics drivers and the stroked font; on failure the program has said
  // why on standard output.
  if (int failed = RegisterGraphicsResources(program.graphics)) return failed;

  // Taken before the steps that use it, namely the printer, the colour file and the help, and not
  // changed later when the current directory moves.
  program.startDirectory = platform::CurrentDirectory();
  OpenPrinterDevice(program.printer, program.startDirectory);
  // Called without a test because ResetWellField releases graph data only when it is marked as
  // loaded.
  ReleaseGraphData(program.graph.data);  // no graph file loaded yet
  program.graph.versionText = versionText;
  ResetWellField(program);
  // Copied after the reset, which would otherwise wipe it. The caller's well field stays
  // unchanged.
  if (startupProject) program.wellField = *startupProject;

  std::optional<std::string> menuFile = FindMenuFile();
  // A file that is not found and a load that yields no tree end in the same message. This is
  // settled before SetUpDisplay, so the text goes to ordinary standard output.
  program.menuTree = menuFile ? LoadMenuFile(*menuFile) : nullptr;
  if (!program.menuTree) {
    std::fputs("Menu file not found", stdout);
    std::fputs(MenuFileMissingHint().c_str(), stdout);
    std::fflush(stdout);
    return 0;
  }
  // Both are plain pointers into the tree that menuTree owns, so the tree has to live as long as
  // the menus are in use.
  program.rootMenu = program.currentMenu = program.menuTree.get();

  // The path has to be set before LoadColorConfiguration is given the colours.
  program.colors.path = platform::JoinPath(program.startDirectory, "kelo.sys");
  SetUpDisplay();
  LoadColorConfiguration(program.colors);

  SetWindow(1, 1, 80, 25);
  SetTextBackground((Attr(TextColor) >> 4) & 0x07);
  ClearWindow();
  ShowTitleScreen(program);

  DrawStatusPanel(program.wellField);
  SetHotKeyBox(program, true);
  // Set by hand to match the box just drawn, or the first F6 would try to open it again.
  program.hotKeyBoxVisible = true;
  SetCursorVisible(false);
  OpenMenu(program.rootMenu);

  MainLoop(program);
  Shutdown(program);
  return 0;
}

}  // namespace kelo
