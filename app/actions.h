// The one table from action code to what carries it out, and the hot keys.
// Menu items and hot keys yield codes; their names are in menu/action.h.
#pragma once

#include <optional>

#include "graph/graph_action.h"
#include "menu/action.h"
#include "menu/menu.h"
#include "platform/keys.h"
#include "simulation/run.h"

namespace kelo {

// Who carries an action out. Data actions go through DispatchDataAction (the
// status panel first, then the handler), graph actions to GraphAction with
// the entry's command; frame actions run their handler directly.
enum class ActionRoute { Frame, Data, Graph };

struct ActionEntry;
using ActionHandler = void (*)(const ActionEntry& entry, Menu*& current);

struct ActionEntry {
  Action action;
  ActionRoute route;
  ActionHandler handler;  // null: the route alone (graph actions, and data codes without an action)
  RunCommand run{};       // the runs: what they write and how the screen goes on
  GraphCommand graph{};   // the graph actions: what they do, the printed graph's density
};

// The table's entry for `code` (as the menu file and the hot keys give it);
// null for codes without an action.
const ActionEntry* FindAction(ActionCode code);
const ActionEntry* FindAction(Action action);

// The handlers of the table, for the tests of the mapping.
namespace action_handlers {
void Quit(const ActionEntry&, Menu*& current);
void OpenSubmenu(const ActionEntry&, Menu*& current);
void Back(const ActionEntry&, Menu*& current);
void EditPumpingWells(const ActionEntry&, Menu*& current);
void EditTimeSteps(const ActionEntry&, Menu*& current);
void EditConfinedAquifer(const ActionEntry&, Menu*& current);
void EditUnconfinedAquifer(const ActionEntry&, Menu*& current);
void EditObservationWells(const ActionEntry&, Menu*& current);
void EditGrid(const ActionEntry&, Menu*& current);
void LoadProject(const ActionEntry&, Menu*& current);
void SaveProject(const ActionEntry&, Menu*& current);
void Run(const ActionEntry& entry, Menu*& current);  // 16 to 19 and 32, by the entry's run command
void EnterZElevation(const ActionEntry&, Menu*& current);
void Help(const ActionEntry&, Menu*& current);
void ColorUtility(const ActionEntry&, Menu*& current);
void ClearAllData(const ActionEntry&, Menu*& current);
void OperatingSystemShell(const ActionEntry&, Menu*& current);
void ToggleHotKeyBox(const ActionEntry&, Menu*& current);
void GraphColorUtility(const ActionEntry&, Menu*& current);
}  // namespace action_handlers

// What a hot key does: the code it dispatches, or none for F9, which turns
// the drawdown axis round itself. `key` is F2 to F10.
struct HotKey {
  Key key;
  std::optional<Action> action;
};
// F2 to F10; null for any other key.
const HotKey* FindHotKey(Key key);

}  // namespace kelo
