/*
 * Keeps a colour scheme in three places in step: the 36 values of the file, the edited scheme and
 * the scheme in use. Loading fills the first two from the file or the defaults, then puts the
 * edited scheme into use, so it has to run before the utility. The utility changes the edited
 * scheme alone, and its closing key either pushes that scheme out to the other two or takes the
 * one in use back. Reading a scheme by path works on local values and shares none of this state.
 */
#include "screen/color_config.h"

#include <string_view>

#include "platform/keys.h"
#include "platform/replace_file.h"
#include "platform/text_reader.h"
#include "screen/windows.h"

namespace kelo {

namespace {

constexpr std::uint8_t kUtilityAttr = 14;  // yellow on black
constexpr std::uint8_t kMarkerAttr = 10;   // light green on black
constexpr int kTextEntries = 12;           // entries 0 to 11: text attributes
constexpr int kFirstListRow = 2;

// The order is that of the scheme's entries, since the list index picks both label and attribute.
// Each label is 31 characters wide, so from column 10 it fills columns 10 to 40 and leaves 9 and
// 41 to the markers.
constexpr std::string_view kPaddedLabels[kTextEntries] = {
    "        Text Color             ", "       Window Frame            ", "       Menu Bar Color          ",
    "         Menu Color            ", "   Menu Highlight Character    ", "   Directory Listing Header    ",
    " Directory Listing BackGround  ", "Directory Listing HighLight Bar", "     System Status Box         ",
    "     System Status Text        ", "    Frame on Error Boxes       ", "Background for Error Messages  ",
};

// Where the display's half of the file starts.
std::size_t HalfInUse() { return ColorSetInUse() == ColorSetKind::Color ? 0 : kColorSchemeEntries; }

const ColorScheme& DefaultsInUse() { return ColorSetInUse() == ColorSetKind::Color ? ColorSet : MonoSet; }

// The built-in sets into the file's values and the display's into the edited scheme.
void UseDefaultColors(ColorConfig& config) {
  // Both halves are filled, whichever display is in use, because the file is written whole.
  std::copy(ColorSet.entry.begin(), ColorSet.entry.end(), config.fileValues.begin());
  std::copy(MonoSet.entry.begin(), MonoSet.entry.end(), config.fileValues.begin() + kColorSchemeEntries);
  config.editedScheme = DefaultsInUse();
}

bool WriteColorFile(const ColorConfig& config) {
  std::string content;
  // At most three digits plus CR LF for each value, so 5 bytes a line and 180 in all.
  content.reserve(kColorFileValues * 5);
  for (std::uint8_t v : config.fileValues) {
    content += std::to_string(v);
    content += "\r\n";
  }
  return platform::ReplaceFile(config.path, content);
}

// Reads the 36 values into `values`; false when a line holds something that
// is not an integer.
bool ReadColorValues(platform::TextReader& reader, std::array<std::uint8_t, kColorFileValues>& values) {
  // Values go straight into the caller's array, so a refusal part way leaves the earlier ones
  // already overwritten.
  for (std::uint8_t& value : values) {
    std::int64_t number = 0;
    if (!reader.tryReadInteger(number)) return false;
    // A number outside 0 to 255 is not refused but wraps: 300 becomes 44 and -1 becomes 255.
    value = static_cast<std::uint8_t>(number);  // the low 8 bits
    // Whatever follows the number on its line is ignored.
    reader.skipLine();
  }
  return true;
}

void DrawColorList(const ColorScheme& editedScheme) {
  for (int i = 0; i < kTextEntries; ++i)
    WriteLine({i + kFirstListRow, 10}, editedScheme.entry[static_cast<std::size_t>(i)], kPaddedLabels[i]);
}

}  // namespace

std::optional<ColorScheme> ReadColorScheme(const std::string& path, ColorSetKind kind) {
  platform::TextReader reader;
  if (!reader.open(path)) return std::nullopt;
  std::array<std::uint8_t, kColorFileValues> values{};
  const bool read = ReadColorValues(reader, values);
  reader.close();
  if (!read) return std::nullopt;
  ColorScheme scheme;
  const auto half = values.begin() + (kind == ColorSetKind::Color ? 0 : kColorSchemeEntries);
  std::copy(half, half + kColorSchemeEntries, scheme.entry.begin());
  return scheme;
}

bool WriteDefaultColorFile(ColorConfig& config) {
  UseDefaultColors(config);
  return WriteColorFile(config);
}

void LoadColorConfiguration(ColorConfig& config) {
  auto& fileValues = config.fileValues;
  ColorScheme& editedScheme = config.editedScheme;
  bool saved = true;
  platform::TextReader reader;
  if (!reader.open(config.path)) {
    if (reader.openStatus() == platform::FileStatus::Missing) {
      saved = WriteDefaultColorFile(config);
    } else {
      // There but not readable as a colour file (no permission, a pipe or a
      // device, far too large): it is left as it is, and this run goes on
      // with the defaults.
      UseDefaultColors(config);
      saved = false;
    }
  } else if (!ReadColorValues(reader, fileValues)) {
    reader.close();
    // The defaults replace all 36 values, including those read before the bad line.
    saved = WriteDefaultColorFile(config);
  } else {
    const auto half = fileValues.begin() + static_cast<std::ptrdiff_t>(HalfInUse());
    std::copy(half, half + kColorSchemeEntries, editedScheme.entry.begin());
    reader.close();
  }
  // Reached on all paths, so the scheme in use is set even when nothing could be read or saved.
  SchemeInUse() = editedScheme;
  // Neither readable nor writable (a read-only start directory): the program
  // goes on with the defaults, and says so once.
  if (!saved) NoticeBox(1, 11, 80, 13, "Colors cannot be saved in this directory (kelo.sys) - Press any key");
}

void SaveColorChanges(ColorConfig& config) {
  SchemeInUse() = config.editedScheme;
  // Kept so that a failed write can be undone in memory; the scheme put into use above is not
  // rolled back.
  const auto saved = config.fileValues;
  std::copy(config.editedScheme.entry.begin(), config.editedScheme.entry.end(),
            config.fileValues.begin() + static_cast<std::ptrdiff_t>(HalfInUse()));
  if (!WriteColorFile(config)) {
    config.fileValues = saved;  // the file is as it was
    WriteText("No changes were saved  **IOERROR**");
    ReadKey();
  }
}

void DiscardColorChanges(ColorConfig& config) { config.editedScheme = SchemeInUse(); }

bool EndsColorUtility(ColorConfig& config, Key key) {
  if (key == CharKey('W') || key == CharKey('w')) {
    SaveColorChanges(config);
    return true;
  }
  if (key == CharKey('Q') || key == CharKey('q')) {
    DiscardColorChanges(config);
    return true;
  }
  return false;
}

void ColorUtility(ColorConfig& config) {
  ColorScheme& editedScheme = config.editedScheme;
  SetCursorVisible(false);
  SetTextBackground(0);
  ClearWindow();
  struct FixedText {
    int column, row;
    const char* text;
  };
  static constexpr FixedText kFixedTexts[] = {
      {20, 1, "Color Installation Utilility"},
      {50, 2, "\x18"}, {53, 2, "Select Area Up"},
      {50, 3, "\x19"}, {53, 3, "Select Area Down"},
      {50, 4, "\x1A"}, {53, 4, "Select Color Down"},
      {50, 5, "\x1B"}, {53, 5, "Select Color Up"},
      {50, 6, "W  Write to Disk and Exit"},
      {50, 7, "Q  Quit with no changes"},
      {27, 20, "Color Number"},
  };
  for (const FixedText& t : kFixedTexts) WriteLine({t.row, t.column}, kUtilityAttr, t.text);
  DrawColorList(editedScheme);

  constexpr int kLastListRow = kFirstListRow + kTextEntries - 1;
  int row = kFirstListRow;
  // Works out the entry from the current row at each call, so it follows the marker: row 2 gives
  // entry 0, row 13 entry 11.
  auto selected = [&]() -> std::uint8_t& { return editedScheme.entry[static_cast<std::size_t>(row - kFirstListRow)]; };
  auto blankMarkers = [&] {
    WriteLine({row, 9}, kMarkerAttr, " ");
    WriteLine({row, 41}, kMarkerAttr, " ");
  };
  for (bool done = false; !done;) {
    WriteNumberAt({20, 40}, kUtilityAttr, 'I', selected(), 3, 0);
    WriteLine({row, 9}, kMarkerAttr, "\x10");
    WriteLine({row, 41}, kMarkerAttr, "\x11");
    const Key key = ReadKey();
    if (key == Key::Up) {
      // The markers are blanked at the current row, so this must come before the row changes.
      blankMarkers();
      // The list is a ring: Up from row 2 goes to row 13, and Down from row 13 to row 2.
      row = row == kFirstListRow ? kLastListRow : row - 1;
    } else if (key == Key::Down) {
      blankMarkers();
      row = row == kLastListRow ? kFirstListRow : row + 1;
    } else if (key == Key::Left) {
      // Left counts up and Right down, as the legend shows. The byte wraps, 255 to 0 here and 0 to
      // 255 for Right, so no range check is needed.
      selected() = static_cast<std::uint8_t>(selected() + 1);
      DrawColorList(editedScheme);
    } else if (key == Key::Right) {
      selected() = static_cast<std::uint8_t>(selected() - 1);
      DrawColorList(editedScheme);
    } else {
      // The edited scheme is a reference into the configuration, so saving sees the changes made
      // here. A key that is neither W nor Q returns false and the loop goes on.
      done = EndsColorUtility(config, key);
    }
  }
  SetCursorVisible(true);
  ClearWindow();
}

}  // namespace kelo
