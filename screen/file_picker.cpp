#include "screen/file_picker.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/cp437.h"
#include "platform/keys.h"
#include "platform/staged_file.h"
#include "platform/system.h"
#include "screen/field.h"
#include "screen/screen.h"
#include "screen/windows.h"

namespace kelo {

namespace {

using platform::DirectoryEntry;
using platform::EntryKind;

constexpr int kMaxVisibleRows = 19;
constexpr std::size_t kShownNameLength = 12;

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

// A visible file whose extension (after its last dot) is `extension` in any
// letter case.
bool HasExtension(std::string_view name, std::string_view extension) {
  const std::size_t dot = name.rfind('.');
  return dot != std::string_view::npos && SameIgnoringCase(name.substr(dot + 1), extension);
}

// ".", "..", the subdirectories whose names do not begin with a dot, then
// the regular files of the extension; each group in byte order (the
// system's own order is arbitrary). nullopt when the directory cannot be
// read.
std::optional<std::vector<DirectoryEntry>> BuildListing(std::string_view extension) {
  auto all = platform::ListDirectory(".");
  if (!all) return std::nullopt;
  std::vector<DirectoryEntry> directories{{".", EntryKind::Directory}, {"..", EntryKind::Directory}};
  std::vector<DirectoryEntry> files;
  for (DirectoryEntry& e : *all) {
    if (e.name.empty() || e.name[0] == '.') continue;
    if (e.kind == EntryKind::Directory) {
      directories.push_back(std::move(e));
    } else if (HasExtension(e.name, extension)) {
      files.push_back(std::move(e));
    }
  }
  const auto byName = [](const DirectoryEntry& a, const DirectoryEntry& b) { return a.name < b.name; };
  std::sort(directories.begin() + 2, directories.end(), byName);
  std::sort(files.begin(), files.end(), byName);
  directories.insert(directories.end(), std::make_move_iterator(files.begin()), std::make_move_iterator(files.end()));
  return directories;
}

}  // namespace

std::string WithExtension(std::string name, std::string_view extension) {
  const std::size_t slash = name.rfind('/');
  const std::size_t partStart = slash == std::string::npos ? 0 : slash + 1;
  const std::size_t dot = name.rfind('.');
  // A dot that starts the name (".wells") begins no extension.
  const bool hasExtension = dot != std::string::npos && dot > partStart;
  const std::string_view typed = hasExtension ? std::string_view(name).substr(dot + 1) : std::string_view();
  if (hasExtension && (typed.size() <= 3 || SameIgnoringCase(typed, extension))) {
    name.erase(dot + 1);
  } else {
    name.push_back('.');
  }
  name.append(extension);
  return name;
}

namespace {

std::string DriveText() {
  const char drive = platform::CurrentDrive();
  std::string text = "   Current Drive: ";
  if (drive == '/') {
    text += "/    ";
  } else {
    text.push_back(drive);
    text += ":   ";
  }
  return text;
}

enum class ListingEnd { Chosen, Cancelled, Relist };

// F3: asks for a drive letter and changes to its root. True when changed.
bool ChangeDriveDialog() {
  ScopedWindow small(FrameStyle::SingleFrame, Attr(WindowFrame), Attr(TextColor), "", 1, 10, 40, 12);
  std::string letter;
  std::uint8_t exitByte = 0;
  EditField({1, 1}, 1, "Enter Drive Letter", letter, exitByte);
  const bool changed = !letter.empty() && letter[0] != ' ' && platform::ChangeDrive(letter[0]);
  if (!changed) MessageBox(1, 11, 80, 13, "Drive does not exist");
  return changed;
}

// The listing window over `entries` (never empty). On Chosen, `chosen` holds
// the entry's name.
ListingEnd RunListingWindow(const std::vector<DirectoryEntry>& entries, std::string& chosen) {
  const int count = static_cast<int>(entries.size());
  const int visible = std::min(count, kMaxVisibleRows);
  ScopedWindow window(FrameStyle::SingleFrame, Attr(DirectoryListingBackGround), Attr(DirectoryListingHeader), "", 3, 1,
                      27, visible + 6);
  WriteLine({1, 1}, Attr(DirectoryListingHeader), "   F2: Delete File     ");
  WriteLine({2, 1}, Attr(DirectoryListingHeader), "   F3: Change Drive    ");
  WriteLine({3, 1}, Attr(DirectoryListingHeader), DriveText());
  WriteLine({4, 1}, Attr(DirectoryListingBackGround), std::string(23, '\xB1'));

  int current = 0;  // the highlighted entry, from 0
  int first = 0;    // the first entry shown
  const std::string blanks(22, ' ');
  const auto redraw = [&] {
    for (int r = 0; r < visible; ++r) {
      const int index = first + r;
      const DirectoryEntry& e = entries[static_cast<std::size_t>(index)];
      const std::uint8_t attr = index == current ? Attr(DirectoryListingHighLightBar) : Attr(DirectoryListingHeader);
      WriteLine({5 + r, 1}, attr, blanks);
      WriteLine({5 + r, 6}, attr, platform::Cp437FromUtf8(e.name, kShownNameLength));
      if (e.kind == EntryKind::Directory) WriteLine({5 + r, 18}, attr, "<dir>");
    }
  };
  redraw();

  for (;;) {
    const Key key = ReadKey();
    const DirectoryEntry& entry = entries[static_cast<std::size_t>(current)];
    switch (key) {
      case Key::Enter:
        if (entry.kind == EntryKind::Directory) {
          if (platform::ChangeDirectory(entry.name)) return ListingEnd::Relist;
          break;
        }
        chosen = entry.name;
        return ListingEnd::Chosen;
      case Key::F2: {
        if (!AskYesNo(1, 1, 40, 3, "Delete? (Y/N)")) break;
        if (!platform::DeleteFile(entry.name)) MessageBox(1, 1, 40, 3, "Unable to Erase");
        return ListingEnd::Relist;
      }
      case Key::F3:
        if (ChangeDriveDialog()) return ListingEnd::Relist;
        break;
      case Key::Escape:
        return ListingEnd::Cancelled;
      case Key::Up:
        if (current > 0) {
          --current;
          first = std::min(first, current);
          redraw();
        }
        break;
      case Key::Down:
        if (current < count - 1) {
          ++current;
          first = std::max(first, current - visible + 1);
          redraw();
        }
        break;
      case Key::Home:
        current = first = 0;
        redraw();
        break;
      case Key::End:
        current = count - 1;
        first = count - visible;
        redraw();
        break;
      // A page at a time: the cursor keeps its row until an end is reached.
      case Key::PgDn:
        current = std::min(count - 1, current + visible);
        first = std::min(first + visible, count - visible);
        first = std::max(first, current - visible + 1);
        redraw();
        break;
      case Key::PgUp:
        current = std::max(0, current - visible);
        first = std::max(0, first - visible);
        first = std::min(first, current);
        redraw();
        break;
      default:
        Beep();
        break;
    }
  }
}

// The name field, with a field-exit byte of its own that starts at 0: with
// the shared one, Home pressed to mend a typo would end the field after any
// earlier field was ended with Enter, and the half-typed name would be used.
// False on Esc; otherwise `name` holds the text of the field.
bool ReadNameField(std::string& name) {
  ScopedWindow window(FrameStyle::SingleFrame, Attr(WindowFrame), Attr(MenuColor), "", 1, 10, 80, 13);
  WriteLine({2, kCentred}, Attr(MenuColor), "Press return to list files");
  std::uint8_t exitByte = 0;
  return EditField({1, 1}, kFieldTextMax, "Enter File Name", name, exitByte);
}

}  // namespace

bool PickFile(std::string_view defaultExtension, bool returnToStart, const std::string& startDirectory,
              std::string& name) {
  if (!ReadNameField(name)) {
    name.clear();
    return false;
  }
  while (!name.empty() && name.back() == ' ') name.pop_back();
  if (!name.empty()) {
    // A name that names a file as typed is that file.
    if (!platform::RegularFileExists(name))
      name = platform::ResolveNameIgnoringCase(WithExtension(std::move(name), defaultExtension));
    SetCursorVisible(false);
    return true;
  }

  bool cancelled = true;
  std::string chosen;
  for (;;) {
    const auto listing = BuildListing(defaultExtension);
    if (!listing) {
      MessageBox(1, 11, 80, 13, "No Files Present - Press Return");
      cancelled = true;
      returnToStart = true;
      break;
    }
    const ListingEnd end = RunListingWindow(*listing, chosen);
    if (end == ListingEnd::Relist) continue;
    cancelled = end == ListingEnd::Cancelled;
    break;
  }
  name = cancelled ? std::string() : platform::JoinPath(platform::CurrentDirectory(), chosen);
  if (returnToStart) platform::ChangeDirectory(startDirectory);
  SetCursorVisible(false);
  return !cancelled;
}

}  // namespace kelo
