// The menu file: the program's menus, their items and the pick lists of the
// data editors, read at start-up into the menu tree of menu.h.
//
// The file is plain text. Line 1 is a free heading. Records are found by
// scanning for marker letters; anything else between records (blanks, empty
// lines, lower-case text, digits) is passed over, and a "*" met there makes
// the rest of its line a comment. Records:
//   menu header      marker A..Y, then level, box left column, box top row,
//                    box width, box height, number of items
//   item             marker A..Z (Z: a pick list follows), then code,
//                    position, hot index, inactive flag, bar width, one
//                    blank and the text (at most 60 characters); the next
//                    line is the help file name (at most 12 characters)
//   pick-list header left, top, right, bottom, spare, number of lines
//                    (no marker; follows its Z item at once)
//   pick-list line   code, hot index, inactive flag, bar width, one blank and
//                    the text; the next line is the help file name
// A code-1 item is followed at once by the whole of its submenu; a Z item
// (other than code 1) by its pick list. Numbers are stored modulo 256.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "menu/menu.h"

namespace kelo {

inline constexpr const char* kMenuFileName = "kelo.MNI";

// Reads the menu file at `path` and returns its top menu, every menu closed.
// Returns nullptr when there is no such
// file; throws platform::InputError when it is malformed (a number that is
// not a number, a file that ends inside a menu, a submenu that is not one
// level below its menu, a sixth level) or cannot be read as a file.
std::unique_ptr<Menu> LoadMenuFile(const std::string& path);

// The directories the menu file is looked for in, in order: the current
// directory ("."), then the program's data directories
// (platform::InstalledDataDirectories).
std::vector<std::string> MenuFileDirectories();

// Where the menu file is: "kelo.MNI" in the first of MenuFileDirectories()
// that has it (names matched regardless of letter case when the exact name
// is absent). Empty when none has it.
std::optional<std::string> FindMenuFile();

}  // namespace kelo
