// The colour configuration file and the text colour utility.
//
// kelo.sys in the start directory holds 36 values, one decimal number a line
// with CR LF: lines 1 to 18 the scheme of a colour display, lines 19 to 36
// that of a monochrome one. Only the half of the display in use is loaded
// and saved; the other half is written back as it was read.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/keys.h"
#include "screen/screen.h"

namespace kelo {

inline constexpr int kColorFileValues = 2 * kColorSchemeEntries;

// The colour configuration the program keeps for the whole run.
struct ColorConfig {
  // The configuration file, kelo.sys in the start directory.
  std::string path;
  // The content of the file: [0, 18) the colour display's scheme, [18, 36)
  // the monochrome display's.
  std::array<std::uint8_t, kColorFileValues> fileValues{};
  // The scheme the utilities change and show; equal to the scheme in use outside
  // them.
  ColorScheme editedScheme = ColorSet;
};

// Start-up, after SetUpDisplay: the file values, the edited scheme and
// the scheme in use from the file. A missing file, or one with something other than a number in it,
// is replaced by the defaults (through a symbolic link, to the file it points
// to). One that cannot be read (no permission, no regular file, far too
// large) is left alone. Whenever the defaults are used without being written
// a notice says once that colours cannot be saved.
void LoadColorConfiguration(ColorConfig& config);
// The scheme of `kind` of display in the configuration file at `path`, for
// callers without the screen: nothing is written and no global changes.
// Empty when the file cannot be read or holds something other than numbers
// (the start-up would replace it with the defaults).
std::optional<ColorScheme> ReadColorScheme(const std::string& path, ColorSetKind kind);
// The file values and the edited scheme := the defaults, written to the
// file. False when the file could not be written (the values are set all the
// same).
bool WriteDefaultColorFile(ColorConfig& config);
// "W": the edited scheme goes into use and into its half of the file. When
// the file cannot be written, "No changes were saved  **IOERROR**" at the
// cursor and one key; the edited scheme stays in use.
void SaveColorChanges(ColorConfig& config);
// "Q": the edited scheme returns to the one in use.
void DiscardColorChanges(ColorConfig& config);

// "W" saves and "Q" discards the changes; either ends a colour utility
// (true). Other keys are the utility's.
bool EndsColorUtility(ColorConfig& config, Key key);

// The text colour utility, inside the full-screen window its caller opened.
// The graph colour utility is graph/graph_colors.h.
void ColorUtility(ColorConfig& config);

}  // namespace kelo
