// The one table from action code to what carries it out, and the hot keys.
// Menu items and hot keys yield codes; their names are in menu/action.h.
#pragma once

#include <optional>

#include "menu/action.h"
#include "menu/menu.h"
#include "platform/keys.h"

namespace kelo {

// Who carries a code out. Data codes go through DispatchDataAction (the
// status panel first, then the handler), graph codes to GraphAction with the
// code; frame codes run their handler directly.
enum class ActionRoute { Frame, Data, Graph };

using ActionHandler = void (*)(ActionCode code, Menu*& current);

struct ActionEntry {
  ActionCode code;
  ActionRoute route;
  ActionHandler handler;  // null: the route alone (graph codes, and data codes without an action)
};

// The table's entry for `code`; null for codes without an action.
const ActionEntry* FindAction(ActionCode code);

// The handlers of the table, for the tests of the mapping.
namespace action_handlers {
void Quit(ActionCode, Menu*& current);
void OpenSubmenu(ActionCode, Menu*& current);
void Back(ActionCode, Menu*& current);
void EditPumpingWells(ActionCode, Menu*& current);
void EditTimeSteps(ActionCode, Menu*& current);
void EditConfinedAquifer(ActionCode, Menu*& current);
void EditUnconfinedAquifer(ActionCode, Menu*& current);
void EditObservationWells(ActionCode, Menu*& current);
void EditGrid(ActionCode, Menu*& current);
void LoadProject(ActionCode, Menu*& current);
void SaveProject(ActionCode, Menu*& current);
void Run(ActionCode code, Menu*& current);  // 16 to 19, 32 and 43
void Help(ActionCode, Menu*& current);
void ColorUtility(ActionCode, Menu*& current);
void ClearAllData(ActionCode, Menu*& current);
void OperatingSystemShell(ActionCode, Menu*& current);
void ToggleHotKeyBox(ActionCode, Menu*& current);
void GraphColorUtility(ActionCode, Menu*& current);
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
