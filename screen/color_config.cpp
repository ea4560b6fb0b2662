#include "screen/color_config.h"

#include <string_view>

#include "graphics/graphics.h"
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

constexpr std::string_view kPaddedLabels[kTextEntries] = {
    "        Text Color             ", "       Window Frame            ", "       Menu Bar Color          ",
    "         Menu Color            ", "   Menu Highlight Character    ", "   Directory Listing Header    ",
    " Directory Listing BackGround  ", "Directory Listing HighLight Bar", "     System Status Box         ",
    "     System Status Text        ", "    Frame on Error Boxes       ", "Background for Error Messages  ",
};

// The graph colour screen: five bands for entries 13 to 17.
constexpr int kGraphBands = 5;
constexpr std::string_view kGraphLabels[kGraphBands] = {"Text Color", "Border Color", "Grid Color", "Draw Color",
                                                        "Plot Color"};

// Where the display's half of the file starts.
std::size_t HalfInUse() { return colorSetInUse == ColorSetKind::Color ? 0 : kColorSchemeEntries; }

const ColorScheme& DefaultsInUse() { return colorSetInUse == ColorSetKind::Color ? ColorSet : MonoSet; }

// The built-in sets into the file's values and the display's into the edited scheme.
void UseDefaultColors(ColorConfig& config) {
  std::copy(ColorSet.entry.begin(), ColorSet.entry.end(), config.fileValues.begin());
  std::copy(MonoSet.entry.begin(), MonoSet.entry.end(), config.fileValues.begin() + kColorSchemeEntries);
  config.editedScheme = DefaultsInUse();
}

bool WriteColorFile(const ColorConfig& config) {
  std::string content;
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
  for (std::uint8_t& value : values) {
    std::int64_t number = 0;
    if (!reader.tryReadInteger(number)) return false;
    value = static_cast<std::uint8_t>(number);  // the low 8 bits
    reader.skipLine();
  }
  return true;
}

void DrawColorList(const ColorScheme& editedScheme) {
  for (int i = 0; i < kTextEntries; ++i)
    WriteLine({i + kFirstListRow, 10}, editedScheme.entry[static_cast<std::size_t>(i)], kPaddedLabels[i]);
}

void DrawGraphColorScreen(graphics::GraphicsScreen& g, const ColorScheme& editedScheme, int selected) {
  const int maxX = g.maxX();
  const int h = g.maxY() / kGraphBands;
  const int background = editedScheme[GraphBackground];
  g.clear();
  g.setBackground(background);
  g.setTextStyle(graphics::kBitmapFontNumber, graphics::TextDirection::Horizontal, 4);
  for (int i = 1; i <= kGraphBands; ++i) {
    g.setColour(editedScheme.entry[static_cast<std::size_t>(GraphBackground + i)]);
    g.rectangle(0, (i - 1) * h, maxX, i * h - 2);
    g.text(20, (i - 1) * h + h / 2, kGraphLabels[i - 1]);
    g.setColour(background + 2);
    if (i - 1 == selected) g.text(maxX - 60, (i - 1) * h + 25, "*");
  }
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
    saved = WriteDefaultColorFile(config);
  } else {
    const auto half = fileValues.begin() + static_cast<std::ptrdiff_t>(HalfInUse());
    std::copy(half, half + kColorSchemeEntries, editedScheme.entry.begin());
    reader.close();
  }
  schemeInUse = editedScheme;
  // Neither readable nor writable (a read-only start directory): the program
  // goes on with the defaults, and says so once.
  if (!saved) NoticeBox(1, 11, 80, 13, "Colors cannot be saved in this directory (kelo.sys) - Press any key");
}

void SaveColorChanges(ColorConfig& config) {
  schemeInUse = config.editedScheme;
  const auto saved = config.fileValues;
  std::copy(config.editedScheme.entry.begin(), config.editedScheme.entry.end(),
            config.fileValues.begin() + static_cast<std::ptrdiff_t>(HalfInUse()));
  if (!WriteColorFile(config)) {
    config.fileValues = saved;  // the file is as it was
    WriteText("No changes were saved  **IOERROR**");
    ReadKey();
  }
}

void DiscardColorChanges(ColorConfig& config) { config.editedScheme = schemeInUse; }

namespace {

// "W" saves and "Q" discards the changes; either ends a utility.
bool EndsUtility(ColorConfig& config, Key key) {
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

}  // namespace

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
      blankMarkers();
      row = row == kFirstListRow ? kLastListRow : row - 1;
    } else if (key == Key::Down) {
      blankMarkers();
      row = row == kLastListRow ? kFirstListRow : row + 1;
    } else if (key == Key::Left) {
      selected() = static_cast<std::uint8_t>(selected() + 1);
      DrawColorList(editedScheme);
    } else if (key == Key::Right) {
      selected() = static_cast<std::uint8_t>(selected() - 1);
      DrawColorList(editedScheme);
    } else {
      done = EndsUtility(config, key);
    }
  }
  SetCursorVisible(true);
  ClearWindow();
}

bool GraphColorUtility(ColorConfig& config) {
  ColorScheme& editedScheme = config.editedScheme;
  int driver = graphics::kDetectAdapter, mode = 0;
  if (graphics::OpenGraphics(driver, mode) != graphics::GraphicsResult::Ok) return true;
  graphics::GraphicsScreen& g = graphics::Graphics();
  const int maxColour = g.maxColour();
  auto up = [&](std::uint8_t& v) { v = v + 1 > maxColour ? 0 : static_cast<std::uint8_t>(v + 1); };
  int selected = 0;
  for (bool done = false; !done;) {
    DrawGraphColorScreen(g, editedScheme, selected);
    std::uint8_t& entry = editedScheme.entry[static_cast<std::size_t>(GraphTextColor + selected)];
    const Key key = ReadKey();
    if (key == Key::Down) {
      selected = (selected + 1) % kGraphBands;
    } else if (key == Key::Up) {
      selected = (selected + kGraphBands - 1) % kGraphBands;
    } else if (key == Key::Right) {
      up(entry);
    } else if (key == Key::Left) {
      entry = entry == 0 ? static_cast<std::uint8_t>(maxColour) : static_cast<std::uint8_t>(entry - 1);
    } else if (key == Key::Home) {
      up(editedScheme[GraphBackground]);
    } else {
      done = EndsUtility(config, key);
    }
  }
  graphics::CloseGraphics();
  return false;
}

}  // namespace kelo
