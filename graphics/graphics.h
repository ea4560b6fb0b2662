// Kelo's graphics library: one 640 x 480 screen of 16 colours, as a VGA
// adapter in its high-resolution mode gives it, with lines, rectangles and
// text in two fonts (the 8 x 8 bitmap font and the small stroked font).
//
// Coordinates are pixels, origin at the top left, x to the right, y down.
// Anything drawn outside the screen is clipped pixel by pixel.
//
// The display drivers and the stroked font are built into the program
// (graphics_resources.h) but must be registered before use, once at
// start-up: opening the screen needs the EGA-VGA driver, text in font 2 the
// small font. Tests that open the screen register them first.
//
// Colours: pixels hold colour numbers 0 to 15. Colour number 0 shows as the
// background colour (like palette entry 0 of the adapter), so changing the
// background recolours every pixel of colour 0 at once, without a redraw.
// The numbers themselves are what the first bit plane is made of.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "platform/console.h"

namespace kelo::graphics {

// ---- Result codes --------------------------------------------------------

// 0 is success; every failure is negative.
enum class GraphicsResult : int {
  Ok = 0,
  NoHardware = -1,           // the display cannot show a picture
  DriverNotRegistered = -2,  // no registered driver serves the adapter
  DriverIncomplete = -3,     // a driver's tables are missing or damaged
  FontNotRegistered = -4,    // text style asked for a font not registered
  FontIncomplete = -5,       // a font's tables are missing or damaged
  InvalidFont = -6,          // no such font number
  InvalidDriver = -7,        // no such driver number
  InvalidMode = -8,          // the driver has no such mode
};

// A short text for a result code, for failure messages. Unknown codes have a
// text too.
std::string_view GraphicsMessage(GraphicsResult result);
std::string_view GraphicsMessage(int code);

// ---- Built-in resources --------------------------------------------------

// Adapter (driver) numbers as detection reports them.
inline constexpr int kDetectAdapter = 0;
inline constexpr int kCgaAdapter = 1;
inline constexpr int kMcgaAdapter = 2;
inline constexpr int kEgaAdapter = 3;
inline constexpr int kEga64Adapter = 4;
inline constexpr int kEgaMonoAdapter = 5;
inline constexpr int kIbm8514Adapter = 6;
inline constexpr int kHerculesAdapter = 7;
inline constexpr int kAtt400Adapter = 8;
inline constexpr int kVgaAdapter = 9;
inline constexpr int kPc3270Adapter = 10;

// The one mode this library draws in: VGA high resolution.
inline constexpr int kVgaHighMode = 2;

struct DisplayMode {
  int adapter = 0;  // adapter number it belongs to
  int mode = 0;     // mode number within the adapter
  int width = 0;
  int height = 0;
  int colours = 0;
};

// A display driver: the modes it offers on the adapters it serves.
struct DisplayDriver {
  std::string_view name;
  std::span<const DisplayMode> modes;
};

// Stroked font: each glyph is a list of points in font units (y down);
// a point whose x is kPenUp lifts the pen before the next point.
inline constexpr std::int8_t kPenUp = -128;

struct StrokePoint {
  std::int8_t x = 0;
  std::int8_t y = 0;
};

struct StrokeGlyph {
  std::int8_t left = 0;   // left edge of the character box
  std::int8_t right = 0;  // right edge: the advance is right - left
  std::uint16_t firstPoint = 0;
  std::uint16_t pointCount = 0;
};

struct StrokedFont {
  std::string_view name;
  int number = 0;     // font number text styles select it by
  int firstCode = 0;  // character code of glyphs[0]
  std::span<const StrokeGlyph> glyphs;
  std::span<const StrokePoint> points;
  int capTop = 0;    // y of the top of the capitals
  int baseline = 0;  // y of the baseline
};

// The bitmap font: 256 characters (code page 437) of 8 rows, bit 7 of a row
// the leftmost pixel.
using BitmapFont = std::array<std::array<std::uint8_t, 8>, 256>;

// The stroked fonts a screen draws text in, by font number.
inline constexpr int kMaxFontNumber = 10;
struct FontTable {
  std::array<std::optional<StrokedFont>, kMaxFontNumber + 1> fonts;
  // Null when no font of that number is in the table.
  const StrokedFont* find(int number) const {
    if (number < 1 || number > kMaxFontNumber || !fonts[static_cast<std::size_t>(number)]) return nullptr;
    return &*fonts[static_cast<std::size_t>(number)];
  }
};

// Every built-in stroked font: what a screen made on its own (for a file or
// the printer) draws in.
const FontTable& BuiltInFonts();

// ---- The graphics screen -------------------------------------------------

enum class LineStyle {
  Solid,
  Dotted,  // one pixel on, two off, counted from the line's first end
};

enum class TextDirection {
  Horizontal,
  Vertical,  // reading upward: the horizontal text turned 90 degrees anticlockwise
};

// Justification places the text's box (see textWidth, textHeight) against
// the point: Left puts its first column on x, Right its last column, Centre
// its middle (x - width / 2); Top puts its first row on y, Bottom its last,
// Centre its middle. For vertical text the box is the turned one: its
// width is the text height and its height the text width.
enum class HorizontalJustify { Left, Centre, Right };
enum class VerticalJustify { Bottom, Centre, Top };

inline constexpr int kBitmapFontNumber = 0;
inline constexpr int kSmallFontNumber = 2;

class GraphicsScreen final : public platform::PictureSource {
 public:
  static constexpr int kColours = 16;
  static constexpr int kPlaneBytesPerRow = kWidth / 8;
  static constexpr std::size_t kPlaneBytes = static_cast<std::size_t>(kPlaneBytesPerRow) * kHeight;

  // Cleared, with the default settings, drawing text in the built-in fonts.
  GraphicsScreen();
  // The same drawing in `fonts`, its text style results also going to
  // `results` (the library's screen).
  GraphicsScreen(const FontTable& fonts, GraphicsResult& results);

  // Background 0, drawing colour 15, solid lines, font 0 horizontal size 1,
  // justification left and top. Does not clear.
  void resetDefaults();
  // Every pixel to colour 0, which shows as the background colour.
  void clear();

  int maxX() const { return kWidth - 1; }
  int maxY() const { return kHeight - 1; }
  int maxColour() const { return kColours - 1; }

  // The drawing colour is kept as given; it draws as the number modulo 16.
  void setColour(int colour) { colour_ = colour; }
  int colour() const { return colour_; }
  // 0 to 15; other values are ignored.
  void setBackground(int colour);
  int background() const override { return background_; }

  void setLineStyle(LineStyle style) { lineStyle_ = style; }
  LineStyle lineStyle() const { return lineStyle_; }

  // Both end points included.
  void line(int x1, int y1, int x2, int y2);
  // The four sides, each a line in the current style.
  void rectangle(int left, int top, int right, int bottom);
  void setPixel(int x, int y, int colour);

  // Font 0 (bitmap: 8 x size pixels a character) or a registered stroked
  // font (font 2 at size 4 draws capitals 9 pixels high). Sizes below 1
  // count as 1. An unknown or unregistered font sets the result and selects
  // font 0 in the given direction and size.
  GraphicsResult setTextStyle(int font, TextDirection direction, int size);
  void setTextJustify(HorizontalJustify horizontal, VerticalJustify vertical);
  int font() const { return font_; }
  TextDirection textDirection() const { return direction_; }
  int textSize() const { return size_; }
  HorizontalJustify horizontalJustify() const { return horizontal_; }
  VerticalJustify verticalJustify() const { return vertical_; }

  // Code page 437 text in the current colour, font, direction, size and
  // justification. The stroked font draws codes 32 to 127; others advance
  // as a blank.
  void text(int x, int y, std::string_view text);
  // The text's box along its direction, in pixels, and across it: for the
  // bitmap font 8 x size a character and 8 x size; for a stroked font the
  // sum of the advances and the capital height, baseline included (the
  // descenders hang below the box).
  int textWidth(std::string_view text) const;
  int textHeight() const;

  // ---- Reading the picture
  // The colour number of a pixel; 0 outside the screen.
  std::uint8_t pixel(int x, int y) const;
  // The colour shown: colour 0 shows as the background colour.
  int shownColour(int x, int y) const;
  // Every pixel's colour number, row by row.
  std::span<const std::uint8_t> pixels() const override { return pixels_; }
  // Every text drawn since the last clear, with the box it covers; a text
  // drawn again over the same box in the same direction replaces the one
  // there.
  std::span<const platform::PictureLabel> labels() const override { return labels_; }
  // How much each pixel's ink matters when the picture is shown as
  // character cells: 0 for a pixel cleared or drawn by a text (the texts
  // are in labels()); a dotted line's pixels weigh less than a solid
  // line's, and among lines of one style the one drawn later weighs more.
  // So a curve drawn last wins over the frame, the frame over a dotted
  // grid, and any line over text.
  std::span<const std::uint16_t> inks() const override { return inks_; }
  // The display memory as the printer reads it: the first bit plane, bit 0
  // of each pixel's colour number, 80 bytes a row, bit 7 of a byte the
  // leftmost pixel. Offsets past the end read 0.
  std::uint8_t planeByte(std::size_t offset) const;

 private:
  void plot(int x, int y, std::uint8_t colour, std::uint16_t ink) {
    if (static_cast<unsigned>(x) < static_cast<unsigned>(kWidth) &&
        static_cast<unsigned>(y) < static_cast<unsigned>(kHeight)) {
      const std::size_t at = static_cast<std::size_t>(y) * kWidth + static_cast<std::size_t>(x);
      pixels_[at] = colour;
      inks_[at] = ink;
    }
  }
  // The ink weight of the next drawing operation in the given style.
  std::uint16_t nextInk(LineStyle style);
  void fill(int x, int y, int width, int height, std::uint8_t colour);
  void bitmapText(int left, int top, std::string_view text, std::uint8_t colour);
  void strokedText(int left, int top, std::string_view text, std::uint8_t colour);

  std::array<std::uint8_t, static_cast<std::size_t>(kWidth) * kHeight> pixels_{};
  std::array<std::uint16_t, static_cast<std::size_t>(kWidth) * kHeight> inks_{};
  std::uint16_t drawings_ = 0;  // drawing operations since the last clear, for the ink weights
  std::vector<platform::PictureLabel> labels_;
  int colour_ = 15;
  int background_ = 0;
  LineStyle lineStyle_ = LineStyle::Solid;
  int font_ = kBitmapFontNumber;
  TextDirection direction_ = TextDirection::Horizontal;
  int size_ = 1;
  HorizontalJustify horizontal_ = HorizontalJustify::Left;
  VerticalJustify vertical_ = VerticalJustify::Top;
  const FontTable* fonts_;               // the fonts text is drawn in
  GraphicsResult* results_ = nullptr;    // where the text style's results go too
};

using platform::kPalette;  // the 16 colours pixels are shown in

// ---- The library ---------------------------------------------------------

// The graphics library of a program: the drivers and fonts registered with
// it, the result of its last operation, and the one graphics screen it
// shows on the console.
class GraphicsLibrary {
 public:
  GraphicsLibrary();
  GraphicsLibrary(const GraphicsLibrary&) = delete;
  GraphicsLibrary& operator=(const GraphicsLibrary&) = delete;

  // Registers a built-in driver or font after checking that its tables are
  // whole. Returns 0 or more on success, the negative result code on
  // failure. Registering the same resource again is harmless.
  int registerDriver(const DisplayDriver& driver);
  int registerFont(const StrokedFont& font);
  // Tests: forget every registration.
  void forgetRegistrations();

  // The result of the last operation that reports one (registration,
  // opening, closing, the screen's text style).
  GraphicsResult lastResult() const { return lastResult_; }

  // The library's graphics screen, which draws in the registered fonts.
  GraphicsScreen& screen() { return *screen_; }
  // Opens the graphics screen. `driver` kDetectAdapter asks for detection;
  // on success `driver` and `mode` hold the adapter and mode found
  // (kVgaAdapter, kVgaHighMode), the screen is cleared, the settings are the
  // defaults and the console shows the picture. Fails with NoHardware when
  // the console cannot show pictures, DriverNotRegistered without the
  // EGA-VGA driver; `driver` and `mode` are then left as they were.
  GraphicsResult open(int& driver, int& mode);
  // Gives the console its text page back. The pixels stay readable.
  void close();
  bool isOpen() const { return open_; }

 private:
  GraphicsResult report(GraphicsResult result) { return lastResult_ = result; }
  bool vgaHighModeRegistered() const;

  std::vector<DisplayDriver> drivers_;
  FontTable fonts_;
  GraphicsResult lastResult_ = GraphicsResult::Ok;
  std::unique_ptr<GraphicsScreen> screen_;  // large: on the heap
  bool open_ = false;
};

}  // namespace kelo::graphics
