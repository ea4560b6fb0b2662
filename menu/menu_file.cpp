#include "menu/menu_file.h"

#include <cstdint>
#include <vector>

#include "platform/input_error.h"
#include "platform/system.h"
#include "platform/text_reader.h"

namespace kelo {

namespace {

using platform::TextReader;

constexpr std::size_t kTextLength = 60;
constexpr std::size_t kHelpNameLength = 12;

// Values that do not fit in 8 bits are kept modulo 256.
std::uint8_t ReadByte(TextReader& reader) { return static_cast<std::uint8_t>(reader.readInteger()); }

// Reads characters until a capital letter from 'A' to `last`, skipping the
// rest of the line after a "*". Returns the letter, or 0 at the end of the file.
char ScanForMarker(TextReader& reader, char last) {
  while (!reader.atEnd()) {
    const char c = reader.readChar();
    if (c == '*') {
      reader.skipLine();
    } else if (c >= 'A' && c <= last) {
      return c;
    }
  }
  return 0;
}

// The separator, the text (rest of the line) and, on the next line, the help
// file name. A line that ends right after its numbers has an empty text; its
// line end is not taken for the separator.
void ReadTextAndHelp(TextReader& reader, std::string& text, std::string& helpFile) {
  if (!reader.atLineEnd()) reader.readChar();
  text = reader.readLine(kTextLength);
  helpFile = reader.readLine(kHelpNameLength);
}

std::unique_ptr<PickList> ReadPickList(TextReader& reader) {
  auto list = std::make_unique<PickList>();
  list->left = ReadByte(reader);
  list->top = ReadByte(reader);
  list->right = ReadByte(reader);
  list->bottom = ReadByte(reader);
  list->spare = ReadByte(reader);
  const std::uint8_t count = ReadByte(reader);
  reader.skipLine();
  list->selected = 1;
  list->items.resize(count);
  for (PickListItem& line : list->items) {
    line.code = ReadByte(reader);
    line.hotIndex = ReadByte(reader);
    line.inactive = ReadByte(reader);
    line.barWidth = ReadByte(reader);
    ReadTextAndHelp(reader, line.text, line.helpFile);
  }
  return list;
}

// A menu header and room for its items; nullptr when the file ends before
// a menu header. `level` is the level the menu must have, or 0 for a top
// menu, which may stand at any level of the table.
std::unique_ptr<Menu> ReadMenuHeader(TextReader& reader, Menu* parent, int level) {
  if (ScanForMarker(reader, 'Y') == 0) return nullptr;
  auto menu = std::make_unique<Menu>();
  menu->level = ReadByte(reader);
  menu->innerLeft = static_cast<std::uint8_t>(ReadByte(reader) + 1);
  menu->innerTop = static_cast<std::uint8_t>(ReadByte(reader) + 1);
  menu->width = ReadByte(reader);
  menu->height = ReadByte(reader);
  const std::uint8_t count = ReadByte(reader);
  // A menu the navigation could not work with: no items, a depth the level
  // table does not have, or a submenu that is not one level below its menu.
  const bool levelFits = menu->level >= 1 && menu->level <= kMenuLevels && (level == 0 || menu->level == level);
  if (count == 0 || !levelFits) reader.fail("read menu", platform::kErrorRangeCheck);
  reader.skipLine();
  menu->selected = 1;
  menu->submenuOpen = false;
  menu->parent = parent;
  menu->items.resize(count);
  return menu;
}

// One top menu with everything below it, in file order; nullptr when the
// file ends before a menu header. The menus being filled are kept on a list
// of their own, at most one a level, so no file can make the reader recurse.
std::unique_ptr<Menu> ReadMenu(TextReader& reader) {
  std::unique_ptr<Menu> top = ReadMenuHeader(reader, nullptr, 0);
  if (!top) return nullptr;
  struct Filling {
    Menu* menu;
    std::size_t next;  // index of the next item to read
  };
  std::vector<Filling> open{{top.get(), 0}};
  while (!open.empty()) {
    Menu* const menu = open.back().menu;
    const std::size_t index = open.back().next++;
    if (index == menu->items.size()) {
      open.pop_back();
      continue;
    }
    MenuItem& item = menu->items[index];
    const char marker = ScanForMarker(reader, 'Z');
    if (marker == 0) reader.fail("read menu item", platform::kErrorDiskRead);
    item.code = ReadByte(reader);
    item.position = ReadByte(reader);
    item.hotIndex = ReadByte(reader);
    item.inactive = ReadByte(reader);
    item.barWidth = ReadByte(reader);
    ReadTextAndHelp(reader, item.text, item.helpFile);
    if (item.code == 1) {
      // Past the last level the header check fails, so the list stays short.
      item.submenu = ReadMenuHeader(reader, menu, menu->level + 1);
      if (!item.submenu) reader.fail("read submenu", platform::kErrorDiskRead);
      open.push_back({item.submenu.get(), 0});
    } else if (marker == 'Z') {
      item.pickList = ReadPickList(reader);
    }
  }
  return top;
}

}  // namespace

std::unique_ptr<Menu> LoadMenuFile(const std::string& path) {
  TextReader reader;
  if (!reader.open(path)) {
    if (reader.openStatus() == platform::FileStatus::Missing) return nullptr;
    // There, but no file to read (a pipe, a device, unreadable, or far larger
    // than any menu file).
    throw platform::InputError(path, "read menu", platform::kErrorDiskRead, "");
  }
  // The heading: its first character and up to 80 more; the rest is skipped.
  reader.readLine(81);
  std::unique_ptr<Menu> top = ReadMenu(reader);
  if (!top) reader.fail("read menu", platform::kErrorDiskRead);
  // Only blank and comment lines should follow; a further top-level menu
  // would take the first one's place.
  while (!reader.atEnd()) {
    if (auto next = ReadMenu(reader)) top = std::move(next);
  }
  return top;
}

std::vector<std::string> MenuFileDirectories() {
  std::vector<std::string> directories{"."};
  for (std::string& directory : platform::InstalledDataDirectories()) directories.push_back(std::move(directory));
  return directories;
}

std::optional<std::string> FindMenuFile() { return platform::FindDataFile(kMenuFileName, MenuFileDirectories()); }

}  // namespace kelo
