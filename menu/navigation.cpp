/*
 * Draws the menu tree and the pick lists and turns keys into selection changes and action codes.
 * MenuLoopKey takes one key at a time: it closes a menu, hands movement to MenuKey, or passes a
 * code or hot key to the program's callbacks. The shared state is `current`, the menu that has the
 * keyboard, and each menu's `selected` and `submenuOpen`. Opening a menu keeps the cells beneath
 * it, so menus have to be closed innermost first. Pick lists run their own key loop but share the
 * bar drawing and the item search.
 */
#include "menu/navigation.h"

#include "platform/keys.h"
#include "screen/help.h"
#include "screen/screen.h"

namespace kelo {

namespace {

const MenuLevelStyle& LevelOf(const Menu& menu) { return kMenuLevelStyles[static_cast<std::size_t>(menu.level - 1)]; }

Orientation OrientationOf(const Menu& menu) {
  if (menu.level < 1 || menu.level > kMenuLevels) return Orientation::Vertical;
  return LevelOf(menu).orientation;
}

void WriteBlank(int row, int column, std::uint8_t attr) { WriteAt({row, column}, attr, " "); }

// One item or line: the blank before the text, the text, the closing blank,
// and the hot character when not selected.
void DrawBar(int row, int textColumn, int closingColumn, const std::string& text, std::uint8_t hotIndex,
             bool inactive, bool selected) {
  std::uint8_t normal = selected ? Attr(MenuBarColor) : (inactive ? kInactiveAttr : Attr(MenuColor));
  WriteBlank(row, textColumn - 1, normal);
  WriteAt({row, textColumn}, normal, text);
  WriteBlank(row, closingColumn, normal);
  // hotIndex counts from 1, and 0 means no hot character. With hotIndex 3 the third character is
  // written again at textColumn + 2.
  if (!selected && hotIndex > 0 && hotIndex <= text.size()) {
    std::uint8_t hot = inactive ? kInactiveAttr : Attr(MenuHighlightCharacter);
    WriteAt({row, textColumn + hotIndex - 1}, hot, std::string_view(text).substr(hotIndex - 1u, 1));
  }
}

// Steps from s in direction `step` (wrapping) until an active item; gives up
// after a full round.
template <typename Items>
int StepActive(const Items& items, int s, int step, bool wrap) {
  int count = static_cast<int>(items.size());
  for (int guard = 0; guard <= count; ++guard) {
    s += step;
    if (s > count) {
      if (!wrap) return count;
      s = 1;
    }
    if (s < 1) {
      if (!wrap) return 1;
      s = count;
    }
    if (!items[static_cast<std::size_t>(s - 1)].inactive) return s;
  }
  return s;
}

// Returns the first active position from s onwards, without wrapping. When there is none, s has
// run off one end and is clamped to it: with 4 inactive items, Home starts at 1, reaches 5 and
// yields 4.
template <typename Items>
int FirstActiveFrom(const Items& items, int s, int step) {
  int count = static_cast<int>(items.size());
  for (int guard = 0; guard < count && s >= 1 && s <= count; ++guard, s += step) {
    if (!items[static_cast<std::size_t>(s - 1)].inactive) return s;
  }
  return s < 1 ? 1 : (s > count ? count : s);
}

// Returns the position, counted from 1, of the first item whose hot character matches regardless
// of case, or 0 for none; with duplicates the earlier item wins.
template <typename Items>
int FindHot(const Items& items, int ch) {
  int wanted = UpCase(ch);
  for (std::size_t i = 0; i < items.size(); ++i) {
    const auto& item = items[i];
    if (item.hotIndex > 0 && item.hotIndex <= item.text.size() &&
        UpCase(static_cast<unsigned char>(item.text[item.hotIndex - 1u])) == wanted) {
      return static_cast<int>(i) + 1;
    }
  }
  return 0;
}

}  // namespace

void OpenMenu(Menu* menu) {
  if (menu == nullptr || menu->level < 1 || menu->level > kMenuLevels) return;
  // The frame lies one cell outside the inner corner, so innerLeft 11 puts the box at column 10.
  // The cells it covers are kept for CloseMenu.
  menu->saved = SaveAndDrawBox(LevelOf(*menu).frame, menu->innerLeft - 1, menu->innerTop - 1, menu->width, menu->height,
                               Attr(WindowFrame), Attr(MenuColor));
  DrawMenuItems(*menu);
  // The bar can be marked open on an item without a submenu; the null test at the top ends the
  // recursion there.
  if (menu->submenuOpen && menu->selected >= 1 && menu->selected <= menu->itemCount()) {
    OpenMenu(menu->selectedItem().submenu.get());
  }
}

void CloseMenu(Menu* menu) {
  if (menu == nullptr || menu->level < 1 || menu->level > kMenuLevels) return;
  if (menu->submenuOpen) {
    // The submenu goes first: where it overlaps this menu, its saved cells hold parts of this
    // menu, and restoring them last would bring those parts back.
    if (menu->selected >= 1 && menu->selected <= menu->itemCount()) CloseMenu(menu->selectedItem().submenu.get());
    menu->submenuOpen = false;
  }
  RestoreBox(menu->saved, menu->innerLeft - 1, menu->innerTop - 1, menu->width, menu->height);
}

void CloseToParent(Menu*& current) {
  CloseMenu(current);
  current = current->parent;
  // A side step leaves the bar marked, and MenuKey would go on opening pull-downs on Left and
  // Right if the mark stayed.
  current->submenuOpen = false;
}

void CloseAllMenus(Menu* root, Menu*& current) {
  // Menus opened by code 1 are not marked in their parent, so closing the top
  // menu alone would leave them on the screen: close the chain from the
  // current menu upwards, the innermost box first.
  for (Menu* menu = current; menu != nullptr && menu != root; menu = menu->parent) {
    CloseMenu(menu);
    // Without this, closing the parent would go down to the submenu just closed and restore its
    // cells a second time.
    if (menu->parent != nullptr) menu->parent->submenuOpen = false;
  }
  CloseMenu(root);
  current = nullptr;
}

void DrawMenuItem(const Menu& menu, int i) {
  const MenuItem& item = menu.item(i);
  bool selected = i == menu.selected;
  // `position` is a row offset in a vertical menu and a column offset in a horizontal one: with
  // innerTop 3 and innerLeft 2, position 4 means row 7 or text column 6.
  if (OrientationOf(menu) == Orientation::Vertical) {
    DrawBar(menu.innerTop + item.position, menu.innerLeft + 1, menu.innerLeft + 1 + item.barWidth, item.text,
            item.hotIndex, item.inactive != 0, selected);
  } else {
    int textColumn = menu.innerLeft + item.position;
    DrawBar(menu.innerTop, textColumn, textColumn + item.barWidth, item.text, item.hotIndex, item.inactive != 0,
            selected);
  }
}

void DrawMenuItems(const Menu& menu) {
  for (int i = 1; i <= menu.itemCount(); ++i) DrawMenuItem(menu, i);
}

void MenuKey(Menu*& current, Key key, const std::string& startDirectory) {
  using enum Key;
  Menu& menu = *current;

  // A side step from a pull-down to the neighbouring bar item.
  if (menu.level == 2 && menu.parent != nullptr && (key == Left || key == Right) &&
      OrientationOf(menu) == Orientation::Vertical) {
    Menu& bar = *menu.parent;
    // The mark outlives this step when the neighbour has no pull-down: the bar then becomes
    // current, and the next Left or Right takes the branch below.
    bar.submenuOpen = true;
    int s = bar.selected + (key == Right ? 1 : -1);
    if (s > bar.itemCount()) s = 1;
    if (s < 1) s = bar.itemCount();
    // The old pull-down must be gone before the next one opens, or its cells could be saved as
    // background.
    CloseMenu(current);
    bar.selected = static_cast<std::uint8_t>(s);
    Menu* submenu = bar.item(s).submenu.get();
    if (submenu == nullptr) {
      current = &bar;
      DrawMenuItems(bar);
    } else {
      current = submenu;
      DrawMenuItems(bar);
      OpenMenu(submenu);
    }
    return;
  }

  // The bar after a side step onto an item without a pull-down: it opens the
  // pull-down of every item it moves to.
  if (menu.level == 1 && menu.submenuOpen) {
    if (key == F1) {
      ShowHelp(menu.selectedItem().helpFile, startDirectory);
    } else if (key == Left || key == Right) {
      int s = StepActive(menu.items, menu.selected, key == Right ? 1 : -1, true);
      menu.selected = static_cast<std::uint8_t>(s);
      DrawMenuItems(menu);
      if (Menu* submenu = menu.item(s).submenu.get()) {
        current = submenu;
        OpenMenu(submenu);
      }
    }
    return;
  }

  // Movement within the menu.
  bool horizontal = OrientationOf(menu) == Orientation::Horizontal;
  int s = menu.selected;
  switch (key) {
    case Home: s = FirstActiveFrom(menu.items, 1, 1); break;
    case End: s = FirstActiveFrom(menu.items, menu.itemCount(), -1); break;
    case Right:
    case Left:
      if (!horizontal) {
        Beep();
        return;
      }
      s = StepActive(menu.items, s, key == Right ? 1 : -1, true);
      break;
    case Down:
    case Up:
      if (horizontal) {
        Beep();
        return;
      }
      s = StepActive(menu.items, s, key == Down ? 1 : -1, true);
      break;
    case F1: ShowHelp(menu.selectedItem().helpFile, startDirectory); break;
    default: Beep(); return;
  }
  menu.selected = static_cast<std::uint8_t>(s);
  DrawMenuItems(menu);
}

void MenuLoopKey(Key key, Menu*& current, const MenuCommands& commands, const std::string& startDirectory) {
  int scanCode = ScanCodeOf(key);
  if (key == Key::Escape) {
    if (current->level == 1 || current->parent == nullptr) {
      Beep();
    } else {
      CloseToParent(current);
    }
  } else if (key == Key::F1 || (scanCode >= 69 && scanCode <= ScanCodeOf(Key::Del))) {
    MenuKey(current, key, startDirectory);
  } else if (key >= Key::F2 && key <= Key::F10) {
    commands.hotKey(key, current);
  } else if (IsPrintable(key)) {
    HotItem hot = FindHotItem(*current, CharacterOf(key));
    if (hot.found) {
      commands.dispatch(hot.code, current);
    } else {
      Beep();
    }
  } else if (key == Key::Enter) {
    commands.dispatch(current->selectedItem().code, current);
  }
}

HotItem FindHotItem(Menu& menu, int ch) {
  int i = FindHot(menu.items, ch);
  // Code 0 is Quit, so `found` and not the code tells the caller that nothing matched; the
  // selection then stays where it was.
  if (i == 0) return {};
  menu.selected = static_cast<std::uint8_t>(i);
  DrawMenuItems(menu);
  return {true, menu.item(i).code};
}

void OpenPickList(PickList& list, std::string_view title, SavedWindow& saved) {
  OpenWindow(FrameStyle::SingleFrame, Attr(WindowFrame), Attr(MenuColor), title, list.left, list.top, list.right,
             list.bottom, saved);
}

void DrawPickList(const PickList& list) {
  for (std::size_t i = 0; i < list.items.size(); ++i) {
    const PickListItem& line = list.items[i];
    // The row comes from the line's code, so code 0 lands just below the top frame; the selection
    // goes by place in the list, counted from 1.
    DrawBar(list.top + 1 + line.code, list.left + 2, list.left + 2 + line.barWidth, line.text, line.hotIndex,
            line.inactive != 0, static_cast<int>(i) + 1 == list.selected);
  }
}

std::uint8_t RunPickList(PickList& list, const std::string& startDirectory) {
  using enum Key;
  // The code below indexes the selected line without a check, so an empty list has to leave here.
  if (list.items.empty()) return kPickListEscaped;
  DrawPickList(list);
  for (;;) {
    Key key = ReadKey();
    if (key == Escape) return kPickListEscaped;
    // A key from F1 to Del moves the selection, shows help or sounds a tone, but never ends the
    // loop.
    if (key >= F1 && key <= Del) {
      int s = list.selected;
      switch (key) {
        case Home: s = FirstActiveFrom(list.items, 1, 1); break;
        case End: s = FirstActiveFrom(list.items, list.itemCount(), -1); break;
        case Down: s = StepActive(list.items, s, 1, true); break;
        case Up: s = StepActive(list.items, s, -1, true); break;
        case F1: ShowHelp(list.items[static_cast<std::size_t>(list.selected - 1)].helpFile, startDirectory); break;
        default: Beep(); continue;
      }
      list.selected = static_cast<std::uint8_t>(s);
      DrawPickList(list);
      continue;
    }
    if (IsPrintable(key)) {
      int i = FindHot(list.items, CharacterOf(key));
      if (i == 0) {
        Beep();
        continue;
      }
      list.selected = static_cast<std::uint8_t>(i);
      DrawPickList(list);
      return list.items[static_cast<std::size_t>(i - 1)].code;
    }
    if (key == Enter) return list.items[static_cast<std::size_t>(list.selected - 1)].code;
  }
}

}  // namespace kelo
