// The menu tree: menus read from the menu file, their items, the pick lists
// that data editors use as their field lists, and how menus of each depth
// look. Drawing and navigation: navigation.h.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "menu/action.h"
#include "screen/windows.h"

namespace kelo {

struct PickListItem {
  std::uint8_t code = 0;  // value returned for this line, and its row inside the window (0 = first)
  std::string helpFile;   // at most 12 characters
  std::uint8_t hotIndex = 0;
  std::uint8_t inactive = 0;
  std::uint8_t barWidth = 0;
  std::string text;  // at most 60 characters
};

struct PickList {
  std::uint8_t left = 0, top = 0, right = 0, bottom = 0;  // window rectangle, frame included
  std::uint8_t spare = 0;
  std::uint8_t selected = 1;  // counted from 1; kept between uses
  std::vector<PickListItem> items;
  std::uint8_t itemCount() const { return static_cast<std::uint8_t>(items.size()); }
};

struct Menu;

struct MenuItem {
  ActionCode code = 0;  // 1 opens the submenu; others go to the dispatcher
  std::string helpFile;
  std::uint8_t position = 0;
  std::unique_ptr<PickList> pickList;
  std::uint8_t hotIndex = 0;
  std::uint8_t barWidth = 0;
  std::string text;
  std::unique_ptr<Menu> submenu;
  std::uint8_t inactive = 0;
};

struct Menu {
  std::uint8_t level = 1;  // 1 to 5
  std::uint8_t innerLeft = 0, innerTop = 0;
  std::uint8_t width = 0, height = 0;
  std::uint8_t selected = 1;  // counted from 1
  bool submenuOpen = false;
  std::vector<MenuItem> items;
  Menu* parent = nullptr;
  std::vector<ScreenCell> saved;  // the cells under the menu while it is open; empty when closed

  std::uint8_t itemCount() const { return static_cast<std::uint8_t>(items.size()); }
  MenuItem& item(int i) { return items[static_cast<std::size_t>(i - 1)]; }  // counted from 1
  const MenuItem& item(int i) const { return items[static_cast<std::size_t>(i - 1)]; }
  MenuItem& selectedItem() { return item(selected); }
};

enum class Orientation { Horizontal, Vertical };

struct MenuLevelStyle {
  FrameStyle frame = FrameStyle::MenuFrame;
  Orientation orientation = Orientation::Vertical;
};

inline constexpr int kMenuLevels = 5;
// How the menus of each level look, indexed by level - 1: the bar, its
// pull-downs, two levels of vertical menus, and a horizontal fifth.
inline constexpr std::array<MenuLevelStyle, kMenuLevels> kMenuLevelStyles = {{
    {FrameStyle::MenuFrame, Orientation::Horizontal},
    {FrameStyle::PullDownFrame, Orientation::Vertical},
    {FrameStyle::MenuFrame, Orientation::Vertical},
    {FrameStyle::MenuFrame, Orientation::Vertical},
    {FrameStyle::MenuFrame, Orientation::Horizontal},
}};

}  // namespace kelo
