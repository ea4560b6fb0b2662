// Drawing and navigating the menu tree, and running pick lists.
#pragma once

#include <cstdint>
#include <string_view>

#include "menu/menu.h"

namespace kelo {

struct MenuKeyPress {
  int code = 0;           // the character, or the scan code of an extended key
  bool printable = false; // the character lies in 32..126
};

MenuKeyPress ReadMenuKey();

void OpenMenu(Menu* menu);
void CloseMenu(Menu* menu);
void CloseAllMenus(Menu* root, Menu*& current);
void DrawMenuItem(const Menu& menu, int item);
void DrawMenuItems(const Menu& menu);

// Home, End, the arrows and F1 (and the rest of the navigation range) for the
// menu that has the keyboard; may make another menu current.
void MenuKey(Menu*& current, int key);

struct HotItem {
  bool found = false;
  ActionCode code = 0;
};
HotItem FindHotItem(Menu& menu, int ch);

void OpenPickList(PickList& list, std::string_view title, SavedWindow& saved);
void DrawPickList(const PickList& list);
// The chosen line's code, or 100 for Esc.
inline constexpr std::uint8_t kPickListEscaped = 100;
std::uint8_t RunPickList(PickList& list);

}  // namespace kelo
