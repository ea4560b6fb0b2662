/*
 * Interprets a stream of printer bytes and paints the result into page bitmaps.
 * RenderPrinterBytes() runs a PrinterModel, whose Run() takes one character, control code or
 * escape sequence per Step(). Text and bit images both end in Fill(), which sets ink at places
 * worked out from the head position x_, y_. Line feeds and form feeds lead to EmitPage(), which
 * hands the bitmap to the caller and starts a new page. Oddities in the data become notices, and
 * stopped_ ends the loop early.
 */
#include "printer/print_preview.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <set>

#include "graphics/graphics_resources.h"

namespace kelo {

namespace {

// Horizontal positions are kept in 1/720 inch, in which every density's
// dot width and every pitch's character width is a whole number; a pixel
// is 3 of them.
constexpr int kUnitsPerPixel = 720 / kPreviewDotsPerInchX;
// 5760 units: 1920 pixels of 3 units each, or exactly 80 pica characters of 72.
constexpr int kPageUnits = kPreviewPageWidth * kUnitsPerPixel;
constexpr int kPinRows = kPreviewDotsPerInchY / 72;  // a pin is 1/72 inch high
// 36 rows, or 1/6 inch, which gives 66 lines on a page of 2376 rows.
constexpr int kDefaultLineSpacing = kPreviewDotsPerInchY / 6;

constexpr std::uint8_t kEsc = 27;

// Bit-image density of ESC * m (dots per inch) for the 8-pin modes.
constexpr int kModeDensity[8] = {60, 120, 120, 240, 80, 72, 90, 144};

std::string Hex(std::uint8_t byte) {
  char text[8];
  std::snprintf(text, sizeof text, "0x%02X", byte);
  return text;
}

std::string EscName(std::uint8_t command) {
  std::string name = "ESC ";
  if (command > 32 && command < 127) {
    name += static_cast<char>(command);
    name += " (" + Hex(command) + ")";
  } else {
    name += Hex(command);
  }
  return name;
}

// Holds the head position, print modes and current page for one pass over the data. The bytes and
// the callback are not copied, so both must outlive the model. Run() moves the notices out, so it
// is meant for one call.
class PrinterModel {
 public:
  PrinterModel(std::string_view bytes, const std::function<bool(const PreviewPage&, int)>& page)
      : bytes_(bytes), pageOut_(page) {}

  std::vector<PreviewNotice> Run() {
    while (pos_ < bytes_.size() && !stopped_) Step();
    if (!stopped_ && !page_.dots.empty()) EmitPage();
    return std::move(notices_);
  }

 private:
  void Step() {
    const std::size_t start = pos_;
    const auto byte = static_cast<std::uint8_t>(bytes_[pos_++]);
    switch (byte) {
      case kEsc:
        Escape(start);
        return;
      case 13:
        x_ = 0;
        return;
      case 10:
        x_ = 0;
        Feed(lineSpacing_);
        oneLineWide_ = false;
        return;
      case 12:
        x_ = 0;
        // Unlike the end of the data, a form feed hands out a page even when nothing is printed on
        // it.
        EmitPage();
        oneLineWide_ = false;
        return;
      case 15:  // SI
        condensed_ = true;
        return;
      case 18:  // DC2
        condensed_ = false;
        return;
      case 14:  // SO
        oneLineWide_ = true;
        return;
      case 20:  // DC4
        oneLineWide_ = false;
        return;
      case 8:
        x_ = std::max(0, x_ - CharUnits());
        return;
      case 9: {
        // Tab stops lie every 8 characters of the current width. In pica they are 576 units apart,
        // so a head at 600 moves to 1152, and one already on a stop moves to the next.
        const int tab = 8 * CharUnits();
        x_ = (x_ / tab + 1) * tab;
        return;
      }
      case 0:
      case 127:
        return;  // NUL and DEL print nothing
      default:
        break;
    }
    if (byte < 32) {
      Notice(start, "control " + Hex(byte), "unknown control code " + Hex(byte) + ", skipped");
      return;
    }
    PrintCharacter(byte);
  }

  // Checks that `count` more argument bytes exist before Next() reads them, since Next() itself
  // does no check. On a shortfall it jumps to the end of the data, which also ends the loop in
  // Run().
  bool Need(std::size_t count, std::size_t start) {
    if (bytes_.size() - pos_ >= count) return true;
    Notice(start, "cut", "the printer data ends inside an escape sequence");
    pos_ = bytes_.size();
    return false;
  }

  std::uint8_t Next() { return static_cast<std::uint8_t>(bytes_[pos_++]); }

  void Escape(std::size_t start) {
    if (!Need(1, start)) return;
    const std::uint8_t command = Next();
    switch (command) {
      case '@':
        condensed_ = oneLineWide_ = wide_ = bold_ = false;
        elite_ = false;
        lineSpacing_ = kDefaultLineSpacing;
        return;
      case '0':  // 1/8 inch
        // 36 * 3 / 4 = 27 rows, and 27/216 is 1/8 inch.
        lineSpacing_ = kDefaultLineSpacing * 3 / 4;
        return;
      case '1':  // 7/72 inch
        lineSpacing_ = 7 * kPinRows;
        return;
      case '2':
        lineSpacing_ = kDefaultLineSpacing;
        return;
      case '3':
        if (Need(1, start)) lineSpacing_ = Next();  // n/216 inch
        return;
      case 'A':
        if (Need(1, start)) lineSpacing_ = Next() * kPinRows;  // n/72 inch
        return;
      case 'J':
        if (Need(1, start)) Feed(Next());  // n/216 inch at once, no carriage return
        return;
      case 'G':
      case 'E':
        bold_ = true;
        return;
      case 'H':
      case 'F':
        bold_ = false;
        return;
      case 15:
        condensed_ = true;
        return;
      case 14:
        oneLineWide_ = true;
        return;
      case 'W':
        if (Need(1, start)) {
          const std::uint8_t n = Next();
          wide_ = n == 1 || n == '1';
        }
        return;
      case 'M':
        elite_ = true;
        return;
      case 'P':
        elite_ = false;
        return;
      case 'K':
        BitImage(start, 60);
        return;
      case 'L':
        BitImage(start, 120);
        return;
      case 'Y':
        BitImage(start, 120);
        return;
      case 'Z':
        BitImage(start, 240);
        return;
      case '*': {
        if (!Need(1, start)) return;
        const std::uint8_t mode = Next();
        if (mode < 8) {
          BitImage(start, kModeDensity[mode]);
        } else {
          Notice(start, "ESC * " + Hex(mode), "unknown bit-image mode ESC * " + std::to_string(mode) + ", skipped");
        }
        return;
      }
      default:
        Notice(start, EscName(command), "unknown escape sequence " + EscName(command) + ", skipped");
        return;
    }
  }

  void BitImage(std::size_t start, int density) {
    if (!Need(2, start)) return;
    const int low = Next();
    const int high = Next();
    // The count comes low byte first: 64 and 1 mean 64 + 256 = 320 columns.
    const std::size_t columns = static_cast<std::size_t>(low + 256 * high);
    std::size_t available = std::min(columns, bytes_.size() - pos_);
    if (available < columns) Notice(start, "image cut", "the printer data ends inside a bit image");
    const int dotUnits = 720 / density;
    for (std::size_t c = 0; c < available; ++c) {
      const std::uint8_t pins = Next();
      if (pins != 0) {
        // Edges are rounded down from units, and one column's right edge is the next one's left,
        // so no gaps open. At 144 dots per inch a column is 5 units: starting from 0, the columns
        // cover pixel 0, then 1 to 2, then 3 to 4.
        const int left = x_ / kUnitsPerPixel;
        const int right = std::max(left + 1, (x_ + dotUnits) / kUnitsPerPixel);
        for (int pin = 0; pin < 8; ++pin) {
          if (pins & (0x80 >> pin)) Fill(left, y_ + pin * kPinRows, right - left, kPinRows);
        }
      }
      Advance(dotUnits);
    }
    // Advance() keeps x_ beyond the edge once it is passed, so one test after the loop is enough.
    // Landing exactly on 5760 is a full line, not an overrun.
    if (x_ > kPageUnits && !columnsPastEdge_) {
      columnsPastEdge_ = true;
      Notice(start, "past edge", "a bit image runs past the right edge of the page; the rest is cut off");
    }
  }

  int CharUnits() const {
    // 720 units divided by the pitch: 72 for 10 characters per inch, 60 for 12, 42 for about 17,
    // 36 for 20. The two wide modes together still only double it.
    int units = condensed_ ? (elite_ ? 36 : 42) : (elite_ ? 60 : 72);
    if (wide_ || oneLineWide_) units *= 2;
    return units;
  }

  void PrintCharacter(std::uint8_t code) {
    const int units = CharUnits();
    // A character that would cross the edge is left out whole, yet the head still moves. In pica
    // the 80th ends exactly at 5760 and prints; the 81st does not.
    if (x_ + units > kPageUnits) {
      if (!textPastEdge_) {
        textPastEdge_ = true;
        Notice(pos_ - 1, "text past edge", "text runs past the right edge of the page; the rest is cut off");
      }
      Advance(units);
      return;
    }
    const auto& glyph = graphics::BuiltInBitmapFont()[code];
    const int left = x_ / kUnitsPerPixel;
    const int width = units / kUnitsPerPixel;
    for (int row = 0; row < 8; ++row) {
      const std::uint8_t bits = glyph[static_cast<std::size_t>(row)];
      if (bits == 0) continue;
      for (int px = 0; px < width; ++px) {
        // Stretches the 8 font columns over the cell: 24 pixels in pica give 3 to each column, 20
        // in elite give 2 or 3.
        const int column = px * 8 / width;
        // Double strike and emphasis thicken each dot by a pixel.
        const bool on =
            (bits & (0x80 >> column)) != 0 || (bold_ && px > 0 && (bits & (0x80 >> ((px - 1) * 8 / width))) != 0);
        if (on) Fill(left + px, y_ + row * kPinRows, 1, kPinRows);
      }
    }
    Advance(units);
  }

  // Moves right; past the right edge the position stays just beyond it.
  void Advance(int units) { x_ = std::min(x_ + units, kPageUnits + 720); }

  // Clips at the right and bottom edges only, so callers must pass a left and top of at least 0.
  // Ink is added and not erased, so overprinting combines. The bitmap is allocated at the first
  // visible ink, which is how empty `dots` marks a blank page.
  void Fill(int left, int top, int width, int height) {
    const int right = std::min(left + width, kPreviewPageWidth);
    const int bottom = std::min(top + height, kPreviewPageHeight);
    if (left >= right || top >= bottom) return;
    if (page_.dots.empty()) {
      page_.dots.assign(static_cast<std::size_t>(kPreviewPageWidth) * kPreviewPageHeight, 0);
    }
    for (int yy = top; yy < bottom; ++yy) {
      auto* row = page_.dots.data() + static_cast<std::size_t>(yy) * kPreviewPageWidth;
      std::fill(row + left, row + right, std::uint8_t{1});
    }
  }

  void Feed(int rows) {
    y_ += rows;
    while (y_ >= kPreviewPageHeight && !stopped_) {
      y_ -= kPreviewPageHeight;
      EmitPage();
    }
  }

  void EmitPage() {
    if (stopped_) return;
    ++pageNumber_;
    if (pageNumber_ > kPreviewMaxPages) {
      Notice(pos_, "pages", "more than " + std::to_string(kPreviewMaxPages) + " pages; the rest is not shown");
      stopped_ = true;
      return;
    }
    page_.endOffset = pos_;
    // The bitmap is emptied right after this call, so a receiver that wants to keep the dots must
    // copy them.
    if (!pageOut_(page_, pageNumber_)) stopped_ = true;
    page_.dots.clear();
    y_ = 0;
  }

  void Notice(std::size_t offset, const std::string& kind, std::string text) {
    if (!kinds_.insert(kind).second) return;
    notices_.push_back({offset, std::move(text)});
  }

  std::string_view bytes_;
  const std::function<bool(const PreviewPage&, int)>& pageOut_;
  std::size_t pos_ = 0;
  int x_ = 0;  // 1/720 inch from the left edge
  int y_ = 0;  // pixel rows from the top of the page
  int lineSpacing_ = kDefaultLineSpacing;
  bool condensed_ = false, elite_ = false, wide_ = false, oneLineWide_ = false, bold_ = false;
  bool textPastEdge_ = false, columnsPastEdge_ = false;
  PreviewPage page_;  // dots stay empty until something is put on the page
  int pageNumber_ = 0;
  bool stopped_ = false;
  std::set<std::string> kinds_;
  std::vector<PreviewNotice> notices_;
};

}  // namespace

std::vector<PreviewNotice> RenderPrinterBytes(std::string_view bytes,
                                              const std::function<bool(const PreviewPage&, int)>& page) {
  PrinterModel model(bytes, page);
  return model.Run();
}

std::string PreviewPageName(const std::string& base, int number) {
  std::string stem = base;
  if (stem.size() >= 4) {
    // The ending is compared in lower case, so "out.PNG" and page 2 also give "out-2.png".
    std::string tail = stem.substr(stem.size() - 4);
    std::transform(tail.begin(), tail.end(), tail.begin(), [](unsigned char c) { return std::tolower(c); });
    if (tail == ".png") stem.resize(stem.size() - 4);
  }
  return stem + "-" + std::to_string(number) + ".png";
}

}  // namespace kelo
