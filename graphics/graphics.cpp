/*
 * Holds a picture of colour numbers in memory and draws lines, rectangles and text into it, while
 * a library object checks and stores drivers and fonts and puts the picture on the console. Lines
 * and stroked text run through one tracer and a clipped plot; bitmap text fills clipped blocks.
 * Ink weights and a list of labels are kept beside the pixels, so that a console of character
 * cells can tell lines from text. The library's screen points at the library's own font table and
 * last result, so a newly registered font is usable there at once. Opening needs a driver with the
 * VGA high mode registered beforehand.
 */
#include "graphics/graphics.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>
#include <vector>

#include "platform/console.h"
#include "graphics/graphics_resources.h"

namespace kelo::graphics {

namespace {

constexpr int kMaxAdapterNumber = 10;
constexpr int kDottedPeriod = 3;  // one pixel on, two off
constexpr std::size_t kMaxLabels = 1000;  // texts kept for a console to write over the picture

// Pixels per font unit of a stroked font at size 1. At size 4 the digits of
// the small font are 9 pixels high and a five-character axis number such as
// "-3.25" is 35 pixels wide, which leaves room for 16 of them across the
// screen.
constexpr double kStrokeScalePerSize = 1.0 / 11.0;

bool DriverIsWhole(const DisplayDriver& driver) {
  // An empty mode list is refused here, which lets registerDriver read modes.front() afterwards.
  if (driver.name.empty() || driver.modes.empty()) return false;
  return std::all_of(driver.modes.begin(), driver.modes.end(), [](const DisplayMode& m) {
    return m.adapter >= 1 && m.adapter <= kMaxAdapterNumber && m.mode >= 0 && m.width > 0 && m.height > 0 &&
           m.colours >= 2;
  });
}

// Every glyph of codes 32 to 126 present, with a box and points inside the
// point table.
bool FontIsWhole(const StrokedFont& font) {
  if (font.name.empty() || font.number < 1 || font.number > kMaxFontNumber) return false;
  if (font.capTop >= font.baseline) return false;
  // This guarantees the blank that GlyphOf falls back on. A font starting at code 32 needs at
  // least 95 glyphs, since 32 + 95 = 127 passes 126.
  if (font.firstCode > 32 || font.firstCode + static_cast<int>(font.glyphs.size()) <= 126) return false;
  return std::all_of(font.glyphs.begin(), font.glyphs.end(), [&](const StrokeGlyph& g) {
    // The sum is made in std::size_t, so two large 16-bit values cannot wrap round and pass the
    // test.
    return g.right > g.left &&
           static_cast<std::size_t>(g.firstPoint) + g.pointCount <= font.points.size();
  });
}

const StrokeGlyph& GlyphOf(const StrokedFont& font, unsigned char code) {
  // Codes outside the table take the blank's glyph, so they still advance the pen. The caller
  // passes an unsigned char, which keeps codes above 127 from turning negative.
  int index = code - font.firstCode;
  if (index < 0 || index >= static_cast<int>(font.glyphs.size())) index = ' ' - font.firstCode;
  return font.glyphs[static_cast<std::size_t>(index)];
}

double StrokeScale(int size) { return size * kStrokeScalePerSize; }

int Round(double v) { return static_cast<int>(std::lround(v)); }

// The pixels of a line, the same whichever end it is drawn from; `step`
// gets each pixel's distance in steps from (x1, y1), for the dotted style.
// Pixel k along the major axis lies at b0 + round(k * db / da) across it
// (halves away from the first end), stepped without a division per pixel;
// only the part of the major axis on the screen is traced, whatever the
// coordinates.
template <typename Plot>
void TraceLine(int x1, int y1, int x2, int y2, Plot plot) {
  // The differences are taken in 64 bits because two far-apart int coordinates can differ by more
  // than an int holds.
  long long dx = static_cast<long long>(x2) - x1, dy = static_cast<long long>(y2) - y1;
  const bool xMajor = std::llabs(dx) >= std::llabs(dy);
  long long a0 = xMajor ? x1 : y1, b0 = xMajor ? y1 : x1;
  long long da = xMajor ? dx : dy, db = xMajor ? dy : dx;
  const bool reversed = da < 0;
  // Tracing always runs towards the larger major coordinate, which is what makes both drawing
  // directions give the same pixels. The flag is kept so that steps can still be counted from the
  // caller's first end.
  if (reversed) {
    a0 += da;
    b0 += db;
    da = -da;
    db = -db;
  }
  const long long n = da;  // steps along the major axis
  const long long bStep = db < 0 ? -1 : 1;
  const long long adb = std::llabs(db);
  const long long limit = xMajor ? GraphicsScreen::kWidth : GraphicsScreen::kHeight;
  // Keeps a0 + k within 0 and limit - 1. From x = -5 to 10, a0 is -5 and n is 15, so k runs from 5
  // to 15. The minor axis is not clipped here; the plot callback has to do that.
  const long long kFirst = std::max(0LL, -a0), kLast = std::min(n, limit - 1 - a0);
  if (kFirst > kLast) return;
  // A single point has no slope, and the division by 2n below would be by zero.
  if (n == 0) {
    plot(static_cast<int>(xMajor ? a0 : b0), static_cast<int>(xMajor ? b0 : a0), 0);
    return;
  }
  // b - b0 = (2 k adb + n) div 2n, kept as a quotient and a remainder.
  __extension__ using Wide = __int128;  // 2 kFirst adb may pass 64 bits
  // For (0, 0) to (4, 1), n is 4 and adb is 1, so start is 4 and twoN is 8. The remainder goes 4,
  // 6, then 8, which carries into the quotient at k = 2: y is 0, 0, 1, 1, 1.
  const Wide start = static_cast<Wide>(2) * kFirst * adb + n;
  const long long twoN = 2 * n, twoAdb = 2 * adb;
  long long quotient = static_cast<long long>(start / twoN);
  long long remainder = static_cast<long long>(start % twoN);
  for (long long k = kFirst; k <= kLast; ++k) {
    const long long b = b0 + bStep * quotient;
    const long long a = a0 + k;
    const long long step = reversed ? n - k : k;
    if (xMajor)
      plot(static_cast<int>(a), static_cast<int>(b), step);
    else
      plot(static_cast<int>(b), static_cast<int>(a), step);
    remainder += twoAdb;  // adb <= n: the quotient grows by 1 at most
    if (remainder >= twoN) {
      remainder -= twoN;
      ++quotient;
    }
  }
}

}  // namespace

const FontTable& BuiltInFonts() {
  // Built at the first call and kept for the rest of the program, so the pointer a screen holds to
  // it stays valid.
  static const FontTable table = [] {
    FontTable t;
    const StrokedFont small = BuiltInSmallFont();
    t.fonts[static_cast<std::size_t>(small.number)] = small;
    return t;
  }();
  return table;
}

bool GraphicsLibrary::vgaHighModeRegistered() const {
  // Goes by the modes and not by the driver names: any registered driver offering exactly this
  // adapter, mode, size and number of colours will do.
  for (const DisplayDriver& d : drivers_)
    for (const DisplayMode& m : d.modes)
      if (m.adapter == kVgaAdapter && m.mode == kVgaHighMode && m.width == GraphicsScreen::kWidth &&
          m.height == GraphicsScreen::kHeight && m.colours == GraphicsScreen::kColours)
        return true;
  return false;
}

std::string_view GraphicsMessage(GraphicsResult result) {
  switch (result) {
    case GraphicsResult::Ok: return "No error";
    case GraphicsResult::NoHardware: return "Graphics hardware not detected";
    case GraphicsResult::DriverNotRegistered: return "Display driver not registered";
    case GraphicsResult::DriverIncomplete: return "Display driver data incomplete";
    case GraphicsResult::FontNotRegistered: return "Font not registered";
    case GraphicsResult::FontIncomplete: return "Font data incomplete";
    case GraphicsResult::InvalidFont: return "Invalid font number";
    case GraphicsResult::InvalidDriver: return "Invalid driver number";
    case GraphicsResult::InvalidMode: return "Invalid graphics mode";
  }
  // Reached by numbers that are no enumerator, which the int overload can pass in through its
  // cast.
  return "Unknown graphics error";
}

std::string_view GraphicsMessage(int code) { return GraphicsMessage(static_cast<GraphicsResult>(code)); }

// The screen keeps pointers to both members. They are declared before screen_, so they are built
// before it and destroyed after it; changing that order would break this.
GraphicsLibrary::GraphicsLibrary() : screen_(std::make_unique<GraphicsScreen>(fonts_, lastResult_)) {}

int GraphicsLibrary::registerDriver(const DisplayDriver& driver) {
  if (!DriverIsWhole(driver)) return static_cast<int>(report(GraphicsResult::DriverIncomplete));
  auto same = [&](const DisplayDriver& d) { return d.name == driver.name; };
  // A driver of the same name is replaced in place, so registering twice does not lengthen the
  // list.
  if (auto it = std::find_if(drivers_.begin(), drivers_.end(), same); it != drivers_.end())
    *it = driver;
  else
    drivers_.push_back(driver);
  report(GraphicsResult::Ok);
  return driver.modes.front().adapter;
}

int GraphicsLibrary::registerFont(const StrokedFont& font) {
  if (!FontIsWhole(font)) return static_cast<int>(report(GraphicsResult::FontIncomplete));
  // FontIsWhole has limited the number to 1 to kMaxFontNumber, so the index is inside the table;
  // slot 0 stays empty because font 0 is the bitmap font.
  fonts_.fonts[static_cast<std::size_t>(font.number)] = font;
  report(GraphicsResult::Ok);
  return font.number;
}

void GraphicsLibrary::forgetRegistrations() {
  drivers_.clear();
  // A screen that still has one of these fonts selected finds nothing in the table from now on and
  // draws its text in the bitmap font.
  for (auto& f : fonts_.fonts) f.reset();
  lastResult_ = GraphicsResult::Ok;
}

// ---- GraphicsScreen ------------------------------------------------------

GraphicsScreen::GraphicsScreen() : fonts_(&BuiltInFonts()) { resetDefaults(); }

// Only the addresses are kept, so the table and the result must outlive the screen.
GraphicsScreen::GraphicsScreen(const FontTable& fonts, GraphicsResult& results) : fonts_(&fonts), results_(&results) {
  resetDefaults();
}

void GraphicsScreen::resetDefaults() {
  colour_ = maxColour();
  background_ = 0;
  lineStyle_ = LineStyle::Solid;
  font_ = kBitmapFontNumber;
  direction_ = TextDirection::Horizontal;
  size_ = 1;
  horizontal_ = HorizontalJustify::Left;
  vertical_ = VerticalJustify::Top;
}

void GraphicsScreen::clear() {
  pixels_.fill(0);
  inks_.fill(0);
  // The count can restart because all earlier inks have just been set to 0 and no longer compete
  // with new ones.
  drawings_ = 0;
  labels_.clear();
}

std::uint16_t GraphicsScreen::nextInk(LineStyle style) {
  constexpr std::uint16_t kLatest = 0x3FFF;  // later ones weigh the same
  if (drawings_ < kLatest) ++drawings_;
  const std::uint16_t weight = style == LineStyle::Dotted ? 1 : 2;
  // The style sits in the top two bits and the count in the lower fourteen. The first solid line
  // gets 0x8001, more than the 0x7FFF of the latest possible dotted one; the cap at 0x3FFF keeps
  // the count out of the style bits.
  return static_cast<std::uint16_t>(weight << 14 | drawings_);
}

void GraphicsScreen::setBackground(int colour) {
  if (colour >= 0 && colour < kColours) background_ = colour;
}

void GraphicsScreen::setPixel(int x, int y, int colour) {
  plot(x, y, static_cast<std::uint8_t>(colour & 15), nextInk(LineStyle::Solid));
}

void GraphicsScreen::line(int x1, int y1, int x2, int y2) {
  const auto c = static_cast<std::uint8_t>(colour_ & 15);
  // Taken once for the whole line, so all its pixels weigh the same.
  const std::uint16_t ink = nextInk(lineStyle_);
  if (lineStyle_ == LineStyle::Dotted)
    TraceLine(x1, y1, x2, y2, [&](int x, int y, long long step) {
      // Steps 0, 3, 6 and so on are drawn and the pixels between keep what they had. As steps
      // count from the first end given, a line from x = 0 to 4 marks 0 and 3, but from 4 to 0 it
      // marks 4 and 1.
      if (step % kDottedPeriod == 0) plot(x, y, c, ink);
    });
  else
    TraceLine(x1, y1, x2, y2, [&](int x, int y, long long) { plot(x, y, c, ink); });
}

void GraphicsScreen::rectangle(int left, int top, int right, int bottom) {
  // The sides follow one another round the frame. Each is a line of its own, so a dotted pattern
  // starts afresh at every corner.
  line(left, top, right, top);
  line(right, top, right, bottom);
  line(right, bottom, left, bottom);
  line(left, bottom, left, top);
}

void GraphicsScreen::fill(int x, int y, int width, int height, std::uint8_t colour) {
  // The right and bottom limits are exclusive. Clipping them first means the loops need no test
  // per pixel, and a block wholly off the screen runs none.
  const int x0 = std::max(x, 0), x1 = std::min(x + width, kWidth);
  const int y0 = std::max(y, 0), y1 = std::min(y + height, kHeight);
  for (int row = y0; row < y1; ++row)
    for (int col = x0; col < x1; ++col) {
      const std::size_t at = static_cast<std::size_t>(row) * kWidth + static_cast<std::size_t>(col);
      pixels_[at] = colour;
      inks_[at] = 0;  // text: a console showing cells writes it as characters
    }
}

GraphicsResult GraphicsScreen::setTextStyle(int font, TextDirection direction, int size) {
  direction_ = direction;
  size_ = std::max(size, 1);
  GraphicsResult result = GraphicsResult::Ok;
  // The bitmap font is tested by number because find() returns null for 0. Direction and size were
  // stored above and hold even when the font is refused.
  if (font == kBitmapFontNumber || fonts_->find(font) != nullptr)
    font_ = font;
  else {
    font_ = kBitmapFontNumber;
    result = font >= 1 && font <= kMaxFontNumber ? GraphicsResult::FontNotRegistered : GraphicsResult::InvalidFont;
  }
  // A screen made on its own has nowhere else to report to.
  if (results_ != nullptr) *results_ = result;
  return result;
}

void GraphicsScreen::setTextJustify(HorizontalJustify horizontal, VerticalJustify vertical) {
  horizontal_ = horizontal;
  vertical_ = vertical;
}

int GraphicsScreen::textWidth(std::string_view text) const {
  if (const StrokedFont* f = fonts_->find(font_)) {
    long long units = 0;
    for (char ch : text) {
      const StrokeGlyph& g = GlyphOf(*f, static_cast<unsigned char>(ch));
      units += g.right - g.left;
    }
    // The advances are summed in font units and rounded once, so rounding errors do not add up
    // over a long text. A sum of 50 units at size 4 gives 18 pixels.
    return Round(static_cast<double>(units) * StrokeScale(size_));
  }
  return static_cast<int>(text.size()) * 8 * size_;
}

int GraphicsScreen::textHeight() const {
  // The 1 counts the baseline's own row: 22 units from capital top to baseline at size 4 are 8
  // steps, hence 9 rows.
  if (const StrokedFont* f = fonts_->find(font_)) return Round((f->baseline - f->capTop) * StrokeScale(size_)) + 1;
  return 8 * size_;
}

void GraphicsScreen::text(int x, int y, std::string_view text) {
  if (text.empty()) return;
  const bool vertical = direction_ == TextDirection::Vertical;
  const int along = textWidth(text), across = textHeight();
  const int boxWidth = vertical ? across : along, boxHeight = vertical ? along : across;
  int left = x, top = y;
  // With x = 320 and a box 35 wide, Centre starts at 303 and Right at 286, whose last column is
  // 320.
  if (horizontal_ == HorizontalJustify::Centre) left = x - boxWidth / 2;
  if (horizontal_ == HorizontalJustify::Right) left = x - boxWidth + 1;
  if (vertical_ == VerticalJustify::Centre) top = y - boxHeight / 2;
  if (vertical_ == VerticalJustify::Bottom) top = y - boxHeight + 1;
  const auto c = static_cast<std::uint8_t>(colour_ & 15);
  platform::PictureLabel label{left, top, boxWidth, boxHeight, vertical, c, std::string(text)};
  // Only the same box in the same direction counts as a redraw; a text of another width at the
  // same point is added as a further label. Once the list is full, new texts are still drawn into
  // the pixels but get no label.
  const auto same = std::find_if(labels_.begin(), labels_.end(), [&](const platform::PictureLabel& l) {
    return l.left == left && l.top == top && l.width == boxWidth && l.height == boxHeight && l.vertical == vertical;
  });
  if (same != labels_.end())
    *same = std::move(label);
  else if (labels_.size() < kMaxLabels)
    labels_.push_back(std::move(label));
  if (fonts_->find(font_) != nullptr)
    strokedText(left, top, text, c);
  else
    bitmapText(left, top, text, c);
}

// Text frame: u along the text from its start, v across it from its top.
// Horizontal text puts (u, v) at (left + u, top + v); vertical text, turned
// anticlockwise, at (left + v, top + length - 1 - u).
void GraphicsScreen::bitmapText(int left, int top, std::string_view text, std::uint8_t colour) {
  const BitmapFont& font = BuiltInBitmapFont();
  const int n = size_;
  const int length = static_cast<int>(text.size()) * 8 * n;
  const bool vertical = direction_ == TextDirection::Vertical;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto& glyph = font[static_cast<unsigned char>(text[i])];
    for (int gy = 0; gy < 8; ++gy) {
      const std::uint8_t bits = glyph[static_cast<std::size_t>(gy)];
      if (bits == 0) continue;
      for (int gx = 0; gx < 8; ++gx) {
        if ((bits & (0x80u >> gx)) == 0) continue;
        const int u = (static_cast<int>(i) * 8 + gx) * n, v = gy * n;
        // The block covers u to u + n - 1, and the turned text runs upwards, so its top row
        // belongs to the largest u. For one character at size 2 the length is 16, and u = 0 fills
        // rows top + 14 and top + 15.
        if (vertical)
          fill(left + v, top + length - u - n, n, n, colour);
        else
          fill(left + u, top + v, n, n, colour);
      }
    }
  }
}

void GraphicsScreen::strokedText(int left, int top, std::string_view text, std::uint8_t colour) {
  // Not checked for null: text() calls this only after finding the font.
  const StrokedFont& font = *fonts_->find(font_);
  const double scale = StrokeScale(size_);
  const int length = textWidth(text);
  const bool vertical = direction_ == TextDirection::Vertical;
  auto toScreen = [&](long long penUnits, const StrokePoint& p) {
    // Positions are scaled from the start of the whole text and not from the previous glyph, which
    // keeps the spacing in step with textWidth.
    const int u = Round(static_cast<double>(penUnits + p.x) * scale);
    const int v = Round((p.y - font.capTop) * scale);
    return vertical ? std::pair{left + v, top + length - 1 - u} : std::pair{left + u, top + v};
  };
  long long pen = 0;  // font units from the start of the text to the glyph's left edge
  for (char ch : text) {
    const StrokeGlyph& g = GlyphOf(font, static_cast<unsigned char>(ch));
    // Puts the glyph's left edge on the pen: with left = -5 and pen = 20 the origin is 25, and a
    // point at x = -5 lands on 20.
    const long long origin = pen - g.left;
    bool penDown = false;
    std::pair<int, int> last{};
    for (std::size_t i = 0; i < g.pointCount; ++i) {
      const StrokePoint& p = font.points[g.firstPoint + i];
      // This point is a marker and not a position. The next one starts a new stroke, as does the
      // first point of each glyph, so characters are never joined.
      if (p.x == kPenUp) {
        penDown = false;
        continue;
      }
      const auto here = toScreen(origin, p);
      if (penDown)
        TraceLine(last.first, last.second, here.first, here.second,
                  [&](int px, int py, long long) { plot(px, py, colour, 0); });
      else
        plot(here.first, here.second, colour, 0);
      last = here;
      penDown = true;
    }
    pen += g.right - g.left;
  }
}

std::uint8_t GraphicsScreen::pixel(int x, int y) const {
  // As unsigned, a negative coordinate becomes a very large one, so one comparison covers both
  // ends of the range.
  if (static_cast<unsigned>(x) >= static_cast<unsigned>(kWidth) || static_cast<unsigned>(y) >= static_cast<unsigned>(kHeight))
    return 0;
  return pixels_[static_cast<std::size_t>(y) * kWidth + static_cast<std::size_t>(x)];
}

int GraphicsScreen::shownColour(int x, int y) const {
  const int c = pixel(x, y);
  return c == 0 ? background_ : c;
}

std::uint8_t GraphicsScreen::planeByte(std::size_t offset) const {
  if (offset >= kPlaneBytes) return 0;
  // Offset 81 is row 1, byte 1, so its first pixel is 640 + 8 = 648. That pixel is shifted in
  // first and ends up in bit 7.
  const std::size_t first = (offset / kPlaneBytesPerRow) * kWidth + (offset % kPlaneBytesPerRow) * 8;
  std::uint8_t byte = 0;
  for (std::size_t i = 0; i < 8; ++i) byte = static_cast<std::uint8_t>((byte << 1) | (pixels_[first + i] & 1));
  return byte;
}

// ---- Opening and closing -------------------------------------------------

GraphicsResult GraphicsLibrary::open(int& driver, int& mode) {
  // All checks come before any change, so a failed call leaves the screen and the caller's numbers
  // alone. The mode is looked at only when the VGA adapter is named; detection ignores it.
  if (driver != kDetectAdapter && driver != kVgaAdapter) return report(GraphicsResult::InvalidDriver);
  if (driver == kVgaAdapter && mode != kVgaHighMode) return report(GraphicsResult::InvalidMode);
  if (!platform::InstalledConsole().canShowPictures()) return report(GraphicsResult::NoHardware);
  if (!vgaHighModeRegistered()) return report(GraphicsResult::DriverNotRegistered);
  screen_->resetDefaults();
  // Cleared before the console is given the picture, so it does not start with the drawing of an
  // earlier session.
  screen_->clear();
  open_ = true;
  platform::InstalledConsole().showPicture(screen_.get());
  driver = kVgaAdapter;
  mode = kVgaHighMode;
  return report(GraphicsResult::Ok);
}

void GraphicsLibrary::close() {
  if (open_) platform::InstalledConsole().showPicture(nullptr);
  open_ = false;
  // Reported even when nothing was open, so a caller that wants the result of an earlier failure
  // must read it before closing.
  report(GraphicsResult::Ok);
}

}  // namespace kelo::graphics
