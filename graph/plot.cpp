#include "graph/plot.h"

#include <array>
#include <climits>
#include <cmath>
#include <cstdint>
#include <utility>

#include "screen/screen.h"
#include "screen/windows.h"
#include "text/format.h"

namespace kelo {

namespace {

constexpr int kLeft = 60, kRight = 20, kTop = 30, kBottom = 50;
constexpr int kTimeDivisions = 15, kDrawdownDivisions = 11;

// Nearest integer, halves to the even one (the rounding mode in force).
double RoundEven(double v) { return std::nearbyint(v); }

// A pixel coordinate the line tracer can take whatever the data: values far
// outside the screen are held at a distance that still clips correctly.
int PixelOf(double v) {
  constexpr double kFar = 1 << 20;
  if (!(v > -kFar)) return v != v ? 0 : -static_cast<int>(kFar);
  if (v > kFar) return static_cast<int>(kFar);
  return static_cast<int>(v);
}

// One axis of the plot: the values from `low` over `span` onto `length`
// pixels. All values equal (a span of 0) make a flat axis around the value,
// half its size either side (1 either side of 0), so that the numbers run
// around it and the curve lies along the middle instead of a division by 0. Values that reach both
// ends of what a double holds have an infinite span; they are then worked
// out through halves, which stay finite.
struct Axis {
  double low = 0;
  double span = 1;
  double half = 0.5;  // span / 2, always finite
  double length = 1;
  double scale = 1;  // pixels per unit

  Axis(double lowValue, double highValue, double pixels) : length(pixels) {
    if (highValue - lowValue == 0) {
      const double h = lowValue == 0 ? 1 : std::fabs(lowValue) / 2;
      const double below = lowValue - h, above = lowValue + h;
      // Near the ends of what a double holds the value is itself the end.
      highValue = std::isfinite(above) ? above : lowValue;
      lowValue = std::isfinite(below) ? below : lowValue;
    }
    low = lowValue;
    span = highValue - lowValue;
    half = highValue / 2 - lowValue / 2;
    scale = length / span;
  }

  // Pixels from the axis's start to `v`: (v - low) * scale wherever that is
  // finite, worked out in other ways where it is not.
  double Offset(double v) const {
    const double d = v - low;
    if (!std::isfinite(d)) return (v / 2 - low / 2) / half * length;
    return std::isfinite(scale) ? d * scale : d / span * length;  // a tiny span
  }

  // The value at division i of n.
  double Mark(int i, int n) const {
    if (std::isfinite(span)) return low + span / n * i;
    return (low / 2 + half / n * i) * 2;
  }
};

// The lines of a long curve often repeat one drawn a moment before: a
// drawdown that jumps between a few values while the time stays within one
// pixel column. A solid line drawn again in the same colour changes
// nothing, so the curve skips a line found among those drawn recently.
class RecentLines {
 public:
  RecentLines() { slots_.fill({INT_MIN, 0, 0, 0}); }
  // True when the line from (x0, y0) to (x1, y1), either way round, is one
  // of them; otherwise it takes the place of one of them.
  bool seen(int x0, int y0, int x1, int y1) {
    if (x1 < x0 || (x1 == x0 && y1 < y0)) {
      std::swap(x0, x1);
      std::swap(y0, y1);
    }
    const Line line{x0, y0, x1, y1};
    const std::uint32_t hash = static_cast<std::uint32_t>(x0) * 73856093u ^ static_cast<std::uint32_t>(y0) * 19349663u ^
                               static_cast<std::uint32_t>(x1) * 83492791u ^ static_cast<std::uint32_t>(y1) * 2654435761u;
    Line& slot = slots_[(hash ^ (hash >> 16)) % kSlots];
    if (slot == line) return true;
    slot = line;
    return false;
  }

 private:
  struct Line {
    int x0, y0, x1, y1;
    bool operator==(const Line&) const = default;
  };
  static constexpr std::size_t kSlots = 256;
  std::array<Line, kSlots> slots_;
};

std::string NumberText(double v) {
  if (!std::isfinite(v)) return v != v ? "?" : (v > 0 ? "+Inf" : "-Inf");
  return text::FormatFixed(v, 0, 2);
}

}  // namespace

DisplayFamily FamilyOfDriver(int driver, DisplayFamily current) {
  switch (driver) {
    case graphics::kCgaAdapter:
    case graphics::kMcgaAdapter:
    case graphics::kHerculesAdapter:
    case graphics::kAtt400Adapter:
    case graphics::kPc3270Adapter: return DisplayFamily::CgaFamily;
    case graphics::kEgaAdapter:
    case graphics::kEga64Adapter:
    case graphics::kEgaMonoAdapter:
    case graphics::kVgaAdapter: return DisplayFamily::EgaVgaFamily;
    default: return current;
  }
}

GraphColours SchemeGraphColours(const ColorScheme& scheme) {
  return {scheme[GraphBackground], scheme[GraphTextColor], scheme[BorderColor], scheme[GridColor], scheme[PlotColor]};
}

GraphColours SchemeGraphColours() { return SchemeGraphColours(SchemeInUse()); }

std::string AxisMultiplier(double value, std::string_view label) {
  static constexpr const char* kPowers[] = {"1", "10", "100", "1000", "10000", "100000", "1000000"};
  std::string out(label);
  double power = 1;
  for (const char* text : kPowers) {
    if (value / power > 1) out = text;
    power *= 10;
  }
  return out;
}

void PlotGraph(graphics::GraphicsScreen& g, const GraphData& data, std::string_view title, bool yReversed,
               const GraphColours& colours) {
  using graphics::HorizontalJustify;
  using graphics::TextDirection;
  using graphics::VerticalJustify;
  g.resetDefaults();
  g.clear();
  const int maxX = g.maxX(), maxY = g.maxY();
  const double width = maxX - 80, height = maxY - 80;
  const Axis time(data.minTime, data.maxTime, width);
  const Axis drawdown(data.minDrawdown, data.maxDrawdown, height);
  const double originY = yReversed ? maxY - kBottom : -kTop;

  // Frame and title.
  g.setColour(colours.border);
  g.setBackground(colours.background);
  g.rectangle(0, 0, maxX, maxY);
  const int axisY = maxY - kBottom, rightX = maxX - kRight;
  g.rectangle(kLeft, kTop, rightX, axisY);
  g.setTextStyle(graphics::kBitmapFontNumber, TextDirection::Horizontal, 1);
  g.setColour(colours.text);
  g.text((maxX - 8 * static_cast<int>(title.size())) / 2, 2, title);

  // Grid, its lines reaching past the axes as tick marks.
  g.setColour(colours.grid);
  g.setLineStyle(graphics::LineStyle::Dotted);
  for (int i = 1; i < kTimeDivisions; ++i) {
    const int x = kLeft + static_cast<int>(RoundEven(width / kTimeDivisions * i));
    g.line(x, maxY - 45, x, kTop);
  }
  for (int i = 1; i < kDrawdownDivisions; ++i) {
    const int y = axisY - static_cast<int>(RoundEven(height / kDrawdownDivisions * i));
    g.line(57, y, rightX, y);
  }
  g.setLineStyle(graphics::LineStyle::Solid);

  // Axis titles.
  g.setColour(colours.text);
  const std::string timeLabel = AxisMultiplier(data.maxTime, "1");
  const double timeMultiplier = std::stod(timeLabel);
  const std::string timeTitle = "Time (days) x " + timeLabel;
  g.text((maxX - 8 * static_cast<int>(timeTitle.size())) / 2, maxY - 12, timeTitle);
  g.setTextStyle(graphics::kBitmapFontNumber, TextDirection::Vertical, 1);
  g.setTextJustify(HorizontalJustify::Centre, VerticalJustify::Top);
  const std::string drawdownLabel = AxisMultiplier(data.maxDrawdown, timeLabel);
  const double drawdownMultiplier = std::stod(drawdownLabel);
  const std::string drawdownTitle = "DrawDown (ft) x " + drawdownLabel;
  g.text(5, (maxY - 8 * static_cast<int>(drawdownTitle.size())) / 2, drawdownTitle);

  // Axis numbers.
  g.setTextStyle(graphics::kSmallFontNumber, TextDirection::Horizontal, 4);
  g.setTextJustify(HorizontalJustify::Centre, VerticalJustify::Centre);
  for (int i = 0; i <= kTimeDivisions; ++i)
    g.text(kLeft + static_cast<int>(RoundEven(width / kTimeDivisions * i)), maxY - 40,
           NumberText(time.Mark(i, kTimeDivisions) / timeMultiplier));
  for (int i = 0; i <= kDrawdownDivisions; ++i) {
    const int offset = static_cast<int>(RoundEven(height / kDrawdownDivisions * i));
    g.text(40, yReversed ? axisY - offset : kTop + offset,
           NumberText(drawdown.Mark(i, kDrawdownDivisions) / drawdownMultiplier));
  }

  // The curve, in file order.
  g.setColour(colours.plot);
  const auto pixelX = [&](double t) { return PixelOf(std::fabs(kLeft + RoundEven(time.Offset(t)))); };
  const auto pixelY = [&](double d) { return PixelOf(std::fabs(originY - RoundEven(drawdown.Offset(d)))); };
  const std::vector<GraphRecord>& records = data.records;
  if (records.empty()) return;
  RecentLines recent;
  int x0 = pixelX(records[0].time), y0 = pixelY(records[0].drawdown);
  for (std::size_t i = 1; i < records.size(); ++i) {
    const int x1 = pixelX(records[i].time), y1 = pixelY(records[i].drawdown);
    if (!recent.seen(x0, y0, x1, y1)) g.line(x0, y0, x1, y1);
    x0 = x1;
    y0 = y1;
  }
}

bool PlotGraph(GraphState& graph, graphics::GraphicsLibrary& graphics, bool forPrinter, bool yReversed) {
  DisplayFamily& displayFamily = graph.displayFamily;
  int driver = graphics::kDetectAdapter, mode = 0;
  const graphics::GraphicsResult result = graphics.open(driver, mode);
  if (result == graphics::GraphicsResult::Ok) {
    displayFamily = FamilyOfDriver(driver, displayFamily);
  } else if (forPrinter && result == graphics::GraphicsResult::NoHardware) {
    // The printer is a file: a terminal that shows no pictures still prints
    // the graph, drawn off screen in the library's own (VGA) memory layout.
    displayFamily = DisplayFamily::EgaVgaFamily;
  } else {
    MessageBox(1, 11, 80, 13, "No Graphics Hardware Detected  ");
    return false;
  }
  const bool printerColours = forPrinter && displayFamily == DisplayFamily::EgaVgaFamily;
  PlotGraph(graphics.screen(), graph.data, graph.title, yReversed,
            printerColours ? kPrinterGraphColours : SchemeGraphColours());
  return true;
}

}  // namespace kelo
