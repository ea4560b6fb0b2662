// The console: Kelo's own 25 x 80 page of cells, the keyboard's keys, the speaker and the picture of the graphics screen. Two implementations
// sit behind this interface: the real terminal (terminal_console.h) and a
// virtual console for tests (virtual_console.h).
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/keys.h"

namespace kelo::platform {

inline constexpr int kScreenRows = 25;
inline constexpr int kScreenColumns = 80;
inline constexpr int kScreenCells = kScreenRows * kScreenColumns;

// One character cell: a code page 437 character and a PC text attribute
// (bits 0-3 foreground, 4-6 background, 7 blink).
struct Cell {
  std::uint8_t ch = ' ';
  std::uint8_t attr = 7;
  friend bool operator==(const Cell&, const Cell&) = default;
};

// The text page as plain data, row by row; positions count from 1.
struct Page {
  std::array<Cell, kScreenCells> cells{};
  int cursorRow = 1;
  int cursorColumn = 1;
  bool cursorVisible = true;

  Cell& at(int row, int column) { return cells[static_cast<std::size_t>((row - 1) * kScreenColumns + column - 1)]; }
  const Cell& at(int row, int column) const {
    return cells[static_cast<std::size_t>((row - 1) * kScreenColumns + column - 1)];
  }
};

enum class DisplayKind { Color, Monochrome };

// What the text screen (screen/screen.h) keeps with the page it draws on.
// The current window, screen coordinates.
struct TextWindow {
  int left = 1, top = 1, right = kScreenColumns, bottom = kScreenRows;
  int width() const { return right - left + 1; }
  int height() const { return bottom - top + 1; }
  friend bool operator==(const TextWindow&, const TextWindow&) = default;
};

// The state of the cursor-based output, in one place: the current window,
// the text attribute and the pending wrap. The cursor itself (position and
// visibility) is the page's.
struct ScreenState {
  TextWindow window;
  std::uint8_t textAttr = 7;
  // Set when a character was written in the window's last column: the
  // cursor moves on to the next line only when the next character comes, so
  // a line exactly as wide as the window does not leave an empty row behind.
  bool wrapPending = false;
};

// The attribute of each entry of a colour scheme (the entries are named in
// screen/screen.h).
inline constexpr int kColorSchemeEntries = 18;
struct ColorScheme {
  std::array<std::uint8_t, kColorSchemeEntries> entry{};
  std::uint8_t operator[](int e) const { return entry[static_cast<std::size_t>(e)]; }
  std::uint8_t& operator[](int e) { return entry[static_cast<std::size_t>(e)]; }
  friend bool operator==(const ColorScheme&, const ColorScheme&) = default;
};

// The set of colours a scheme starts from: a colour or a monochrome display's.
enum class ColorSetKind { Color, Mono };
// The defaults of a colour display, which a console starts with.
inline constexpr ColorScheme kColorDisplayScheme{{14, 56, 48, 12, 10, 71, 72, 12, 48, 15, 110, 14, 15, 248, 1, 4, 249, 249}};

// The text screen drawn on the page: its output state, the colour scheme in
// use and the set it came from.
struct TextScreen {
  ScreenState state;
  ColorScheme scheme = kColorDisplayScheme;
  ColorSetKind colorSet = ColorSetKind::Color;
};

// The standard 16-colour PC palette, 0xRRGGBB.
inline constexpr std::array<std::uint32_t, 16> kPalette = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

// A text drawn on a picture: the box it covers in pixels, its direction,
// its colour number and its code page 437 characters. A console that shows
// the picture too coarsely to read such text writes it over the picture.
struct PictureLabel {
  int left = 0, top = 0, width = 0, height = 0;
  bool vertical = false;  // reading upward
  std::uint8_t colour = 0;
  std::string text;
};

// A picture the console can show in place of the text page: 640 x 480
// colour numbers 0 to 15, row by row, in the palette above; colour 0 shows
// as the background colour. The graphics screen is one.
class PictureSource {
 public:
  static constexpr int kWidth = 640;
  static constexpr int kHeight = 480;
  virtual std::span<const std::uint8_t> pixels() const = 0;
  virtual int background() const = 0;
  // The texts drawn on the picture, in the order drawn.
  virtual std::span<const PictureLabel> labels() const { return {}; }
  // For a console that shows the picture as character cells, one colour a
  // cell: how much each pixel's ink matters, row by row like pixels(). 0 is
  // no ink (never drawn, or a pixel of one of the labels, which such a
  // console writes as characters instead); of two inks in one cell the
  // higher wins the cell. Empty: every pixel not in the background colour
  // is ink of equal weight.
  virtual std::span<const std::uint16_t> inks() const { return {}; }

 protected:
  ~PictureSource() = default;
};

class Console {
 public:
  virtual ~Console() = default;

  Page& page() { return page_; }
  const Page& page() const { return page_; }
  // The text screen kept with the page (screen/screen.h works it).
  TextScreen& textScreen() { return textScreen_; }

  // Takes over the display (full screen, raw keyboard) and tells what kind it
  // is. Called once at start-up, when the display is set up.
  virtual DisplayKind openDisplay() = 0;
  // Gives the display back in its normal mode. Safe to call more than once.
  virtual void closeDisplay() = 0;

  // The next key (never Key::None). Waits for one; presents first.
  virtual Key readKey() = 0;
  // Is a key waiting? Presents first; does not wait for the user.
  virtual bool keyWaiting() = 0;
  // Waits the given time; presents first.
  virtual void delay(int milliseconds) = 0;

  // The error tone (220 Hz, 200 ms on the PC) and the console bell.
  virtual void errorTone() = 0;
  virtual void bell() = 0;

  // Shows what changed on the page (or the picture) since the last time.
  virtual void present() = 0;

  // Leaves full-screen mode, shows `message` as a line on the terminal, runs
  // the user's command interpreter, waits for it and takes the display back.
  // Returns false when it could not start.
  virtual bool runShell(std::string_view message) = 0;

  // The graphics screen's picture. canShowPictures says whether the display
  // can show a picture at all; showPicture(screen) puts the picture in place
  // of the text page until showPicture(nullptr) brings the page back. The
  // picture is presented, like the page, when the program next waits.
  virtual bool canShowPictures() = 0;
  virtual void showPicture(const PictureSource* screen) = 0;

 protected:
  Page page_;
  TextScreen textScreen_;
};

// The console in use. Start-up (or a test) installs one before anything is
// drawn. The terminal is one per process (curses keeps one screen, and the
// signal handlers give that terminal back), so the console drawn on is
// reached from anywhere, with the text screen kept with its page; it is read
// on every cell drawn, hence inline.
namespace detail {
// The installed console: the process's one terminal (see above).
inline Console* installedConsole = nullptr;
[[noreturn]] void NoConsoleInstalled();
}  // namespace detail

inline Console& InstalledConsole() {
  if (detail::installedConsole == nullptr) [[unlikely]] detail::NoConsoleInstalled();
  return *detail::installedConsole;
}
inline void InstallConsole(Console& c) { detail::installedConsole = &c; }

}  // namespace kelo::platform
