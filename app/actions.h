// The one table from action code to what carries it out, and the hot keys.
// Menu items and hot keys yield codes; their names are in menu/action.h.
#pragma once

#include <optional>

#include "app/app.h"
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
using ActionHandler = void (*)(const ActionEntry& entry, Program& program);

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
void Quit(const ActionEntry&, Program& program);
void OpenSubmenu(const ActionEntry&, Program& program);
void Back(const ActionEntry&, Program& program);
void EditPumpingWells(const ActionEntry&, Program& program);
void EditTimeSteps(const ActionEntry&, Program& program);
void EditConfinedAquifer(const ActionEntry&, Program& program);
void EditUnconfinedAquifer(const ActionEntry&, Program& program);
void EditObservationWells(const ActionEntry&, Program& program);
void EditGrid(const ActionEntry&, Program& program);
void LoadProject(const ActionEntry&, Program& program);
void SaveProject(const ActionEntry&, Program& program);
void Run(const ActionEntry& entry, Program& program);  // 16 to 19 and 32, by the entry's run command
void EnterZElevation(const ActionEntry&, Program& program);
void Help(const ActionEntry&, Program& program);
void ColorUtility(const ActionEntry&, Program& program);
void ClearAllData(const ActionEntry&, Program& program);
void OperatingSystemShell(const ActionEntry&, Program& program);
void ToggleHotKeyBox(const ActionEntry&, Program& program);
void GraphColorUtility(const ActionEntry&, Program& program);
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
