#include "menu/menu_file.h"

#include <cstdint>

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

// One menu with everything below it; nullptr when the file ends before a
// menu header.
std::unique_ptr<Menu> ReadMenu(TextReader& reader, Menu* parent) {
  if (ScanForMarker(reader, 'Y') == 0) return nullptr;
  auto menu = std::make_unique<Menu>();
  menu->level = ReadByte(reader);
  menu->innerLeft = static_cast<std::uint8_t>(ReadByte(reader) + 1);
  menu->innerTop = static_cast<std::uint8_t>(ReadByte(reader) + 1);
  menu->width = ReadByte(reader);
  menu->height = ReadByte(reader);
  const std::uint8_t count = ReadByte(reader);
  // A menu the navigation could not work with: no items, or a depth the
  // level table does not have.
  if (count == 0 || menu->level < 1 || menu->level > kMenuLevels) reader.fail("read menu", platform::kErrorRangeCheck);
  reader.skipLine();
  menu->selected = 1;
  menu->submenuOpen = false;
  menu->parent = parent;
  menu->items.resize(count);
  for (MenuItem& item : menu->items) {
    const char marker = ScanForMarker(reader, 'Z');
    if (marker == 0) reader.fail("read menu item", platform::kErrorDiskRead);
    item.code = ReadByte(reader);
    item.position = ReadByte(reader);
    item.hotIndex = ReadByte(reader);
    item.inactive = ReadByte(reader);
    item.barWidth = ReadByte(reader);
    ReadTextAndHelp(reader, item.text, item.helpFile);
    if (item.code == 1) {
      item.submenu = ReadMenu(reader, menu.get());
      if (!item.submenu) reader.fail("read submenu", platform::kErrorDiskRead);
    } else if (marker == 'Z') {
      item.pickList = ReadPickList(reader);
    }
  }
  return menu;
}

}  // namespace

std::unique_ptr<Menu> LoadMenuFile(const std::string& path) {
  TextReader reader;
  if (!reader.open(path)) return nullptr;
  // The heading: its first character and up to 80 more; the rest is skipped.
  reader.readLine(81);
  std::unique_ptr<Menu> top = ReadMenu(reader, nullptr);
  if (!top) reader.fail("read menu", platform::kErrorDiskRead);
  // Only blank and comment lines should follow; a further top-level menu
  // would take the first one's place.
  while (!reader.atEnd()) {
    if (auto next = ReadMenu(reader, nullptr)) top = std::move(next);
  }
  ResetMenuLevels();
  return top;
}

std::optional<std::string> FindMenuFile() {
  return platform::FindDataFile(kMenuFileName, {".", platform::InstalledDataDirectory()});
}

}  // namespace kelo
