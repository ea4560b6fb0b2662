// Drawing and navigating the menu tree, and running pick lists.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "menu/menu.h"
#include "platform/keys.h"

namespace kelo {

void OpenMenu(Menu* menu);
void CloseMenu(Menu* menu);
void CloseAllMenus(Menu* root, Menu*& current);
// Closes `current` and makes its parent, with no submenu open, current.
// `current` must have a parent.
void CloseToParent(Menu*& current);
void DrawMenuItem(const Menu& menu, int item);
void DrawMenuItems(const Menu& menu);

// Home, End, the arrows and F1 (and the rest of the navigation range) for the
// menu that has the keyboard; may make another menu current. F1 shows the
// item's help file, looked up first in `startDirectory` (the directory the
// program started in), as everywhere below.
void MenuKey(Menu*& current, Key key, const std::string& startDirectory);

// What the menus hand on to the program: the code of an item chosen, and the
// hot keys F2 to F10.
struct MenuCommands {
  std::function<void(ActionCode code, Menu*& current)> dispatch;
  std::function<void(Key key, Menu*& current)> hotKey;
};

// One key of the main menu loop. Esc closes the current menu (a tone in the
// bar); F1 and the keys from scan code 69 to Del go to MenuKey; F2 to F10 to
// the hot keys; a printable character selects the item of the current menu
// with that hot character and dispatches its code (a tone when no item has
// it); Enter dispatches the selected item's code. Other keys do nothing.
void MenuLoopKey(Key key, Menu*& current, const MenuCommands& commands, const std::string& startDirectory);

struct HotItem {
  bool found = false;
  ActionCode code = 0;
};
HotItem FindHotItem(Menu& menu, int ch);

void OpenPickList(PickList& list, std::string_view title, SavedWindow& saved);
void DrawPickList(const PickList& list);
// The chosen line's code, or 100 for Esc.
inline constexpr std::uint8_t kPickListEscaped = 100;
std::uint8_t RunPickList(PickList& list, const std::string& startDirectory);

}  // namespace kelo
