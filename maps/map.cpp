/*
 * Draws a drawdown grid as a one-page map through cairo and writes it to a byte sink as PNG, SVG
 * or PDF. DrawMap picks the surface and hands a Drawing the context; Draw works out the page
 * frame, then paints the colour bands, contours, wells, scale bar, north arrow, axes, legend and
 * title block. Everything is laid out in page points, and a scale on the context turns them into
 * pixels for a PNG. The bands and the legend share one colour list indexed by band number, and the
 * legend also relies on what the contour step counted. Vector output streams to the sink through
 * cairo, while a PNG's pixels are encoded by libpng after the drawing is finished.
 */
#include "maps/map.h"

#include <cairo-pdf.h>
#include <cairo-svg.h>
#include <cairo.h>
#include <png.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <memory>

#include "maps/gdal_api.h"
#include "platform/staged_path.h"

namespace kelo::maps {

namespace {

// 792 by 612 points is 11 by 8.5 inches at 72 points an inch. A PNG keeps this width in points,
// but its height follows from the requested pixel size.
constexpr double kPageWidth = 792;  // points: Letter landscape
constexpr double kPageHeight = 612;
constexpr const char* kFont = "DejaVu Sans";

struct Rgb {
  double r, g, b;
};

// Splits a 0xRRGGBB number into the 0 to 1 components cairo takes, so 0xff0000 gives 1, 0, 0.
Rgb FromHex(unsigned c) { return {((c >> 16) & 255) / 255.0, ((c >> 8) & 255) / 255.0, (c & 255) / 255.0}; }

// Interpolates each colour channel between evenly spaced stops. With 5 stops, t = 0.6 becomes 2.4,
// which lies 0.4 of the way from stop 2 to stop 3. At least two stops are needed.
unsigned Mix(const unsigned* stops, int count, double t) {
  t = std::clamp(t, 0.0, 1.0) * (count - 1);
  // Capped at the last but one stop so that stops[i + 1] exists; t = 1 then gives f = 1, which is
  // exactly the last stop.
  const int i = std::min(static_cast<int>(t), count - 2);
  const double f = t - i;
  unsigned out = 0;
  for (int shift : {16, 8, 0}) {
    const double a = (stops[i] >> shift) & 255;
    const double b = (stops[i + 1] >> shift) & 255;
    out |= static_cast<unsigned>(std::lround(a + (b - a) * f)) << shift;
  }
  return out;
}

// Decimals a level of `interval` needs: 0 for 5, 1 for 2.5, 2 for 0.25.
int DecimalsOf(double interval) {
  // Tries one more decimal at a time until the scaled value is whole within a tolerance. The
  // tolerance grows with the value, so digits past about the sixth significant one do not count:
  // 1234567.4 needs 0 decimals, since 0.4 is under 1.23. Zero needs none either.
  for (int d = 0; d < 10; ++d) {
    const double scaled = std::fabs(interval) * std::pow(10.0, d);
    if (std::fabs(scaled - std::round(scaled)) < 1e-6 * std::max(1.0, scaled)) return d;
  }
  return 10;
}

// `value` with `decimals` decimals and thousands separated by commas.
std::string Grouped(double value, int decimals) {
  char buffer[64];
  // Negative zero compares equal to 0, so it is replaced here and prints without a sign.
  std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value == 0 ? 0.0 : value);
  std::string s(buffer);
  if (s == "-0" || s.rfind("-0.", 0) == 0) {
    // A small negative value can round to zero and keep its sign: -0.001 with 2 decimals prints as
    // -0.00 and loses the minus here, while -0.5 keeps it because of the 5.
    if (s.find_first_not_of("-0.") == std::string::npos) s.erase(0, 1);
  }
  const std::size_t start = s[0] == '-' ? 1 : 0;
  std::size_t end = s.find('.');
  if (end == std::string::npos) end = s.size();
  // Works leftwards from the decimal point, so the positions still to be handled do not move:
  // 1234567.5 becomes 1234,567.5 and then 1,234,567.5. Counting from after the sign keeps -123
  // from turning into -,123.
  for (std::size_t at = end; at > start + 3; at -= 3) s.insert(at - 3, ",");
  return s;
}

// A number as a person writes it: 0.0002, 2.5, 15,000 (never 2e-04).
std::string Plain(double value, int maxDecimals = 6) {
  return Grouped(value, std::min(DecimalsOf(value), maxDecimals));
}

// A round step (1, 2 or 5 times a power of ten) of at least `rough`.
double RoundStep(double rough) {
  // Scales the step to the power of ten at or below `rough`, which must be above 0 for the
  // logarithm. For 300 the power is 100, and 5 is the first multiple that reaches it, giving 500;
  // 700 gets past all three and gives 1,000.
  const double power = std::pow(10.0, std::floor(std::log10(rough)));
  for (const double step : {1.0, 2.0, 5.0}) {
    // The 0.999 lets a step stand when it falls short by no more than a thousandth, so 200.1 gives
    // 200 rather than 500.
    if (step * power >= rough * 0.999) return step * power;
  }
  return 10 * power;
}

std::string Trim(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return std::string(s);
}

std::string Days(double t) {
  // At most 3 decimals. The singular is chosen from the finished text, so only a time that prints
  // as exactly 1 reads as "day".
  std::string text = Grouped(t, DecimalsOf(t) > 3 ? 3 : DecimalsOf(t));
  return text + (text == "1" ? " day" : " days");
}

std::string AquiferLine(const WellField& field) {
  if (field.aquiferType == AquiferType::Unconfined) return "Unconfined aquifer";
  return "Confined aquifer";
}

std::string PropertiesLine(const WellField& field) {
  // The one `storage` field is printed as Sy for an unconfined aquifer and as S for a confined
  // one. An unconfined aquifer is described by conductivity and thickness, a confined one by
  // transmissivity.
  const AquiferProperties& a = field.aquifer;
  if (field.aquiferType == AquiferType::Unconfined) {
    return "K = " + Plain(a.conductivity, 3) + " gpd/ft\u00b2, b = " + Plain(a.thickness, 2) +
           " ft, Sy = " + Plain(a.storage, 6);
  }
  return "T = " + Plain(a.transmissivity, 2) + " gpd/ft, S = " + Plain(a.storage, 8);
}

cairo_status_t WriteToSink(void* closure, const unsigned char* data, unsigned int length) {
  // Cairo hands back the closure given when the stream surface was created, so it has to be a
  // ByteSink pointer. A refused write becomes cairo's write error, which stays on the surface
  // until DrawMap reads it after finishing.
  auto* sink = static_cast<platform::ByteSink*>(closure);
  return sink->write(std::string_view(reinterpret_cast<const char*>(data), length)) ? CAIRO_STATUS_SUCCESS
                                                                                    : CAIRO_STATUS_WRITE_ERROR;
}

// The PNG of the drawing, written by libpng itself rather than by cairo:
// a quick compression level and one filter suit a map's large even areas,
// and the page's resolution is recorded for printing.
struct PngOutput {
  // Borrowed, not owned. DrawMap keeps the sink and this struct alive while libpng writes.
  platform::ByteSink* sink;
  // Set at the first refused write and not cleared again; DrawMap looks at it once the encoding is
  // over.
  bool failed;
};

void PngWrite(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<PngOutput*>(png_get_io_ptr(png));
  // After one failure the remaining data is dropped rather than sent. No libpng error is raised,
  // so the encoding runs to its end and EncodePng can return true although the output failed; that
  // is why `failed` has to be checked separately.
  if (!out->failed && !out->sink->write(std::string_view(reinterpret_cast<const char*>(data), length))) {
    out->failed = true;
  }
}

// Does nothing, but has to be passed: given a null flush function, libpng falls back on its own,
// which takes the I/O pointer for a FILE.
void PngFlush(png_structp) {}

// The part libpng may leave by a long jump: it owns nothing.
void WritePngRows(png_structp png, png_infop info, cairo_surface_t* surface, double dotsPerInch, PngOutput* out,
                  png_byte* row) {
  const int width = cairo_image_surface_get_width(surface);
  const int height = cairo_image_surface_get_height(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  // Replaces libpng's FILE output. The pointer passed here is what PngWrite gets back from
  // png_get_io_ptr.
  png_set_write_fn(png, out, PngWrite, PngFlush);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8, PNG_COLOR_TYPE_RGB,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  // PNG records resolution in whole pixels a metre, and an inch is 0.0254 m. The 0.5 rounds to
  // nearest: 300 dots an inch gives 11811.02 and is stored as 11811.
  const auto perMetre = static_cast<png_uint_32>(dotsPerInch / 0.0254 + 0.5);
  png_set_pHYs(png, info, perMetre, perMetre, PNG_RESOLUTION_METER);
  png_set_compression_level(png, 3);
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
  png_write_info(png, info);
  for (int y = 0; y < height; ++y) {
    // Rows are found by the stride, which cairo may make longer than the pixels need. The product
    // is taken in a wide type so that a large image does not overflow int.
    const auto* pixels = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
    for (int x = 0; x < width; ++x) {
      // An RGB24 pixel is a 32-bit word in the machine's own byte order with red in bits 16 to 23.
      // Shifting the word rather than reading its bytes gives red, green, blue on any machine; the
      // unused top byte is dropped. `row` must hold three bytes a pixel.
      row[3 * x] = static_cast<png_byte>(pixels[x] >> 16);
      row[3 * x + 1] = static_cast<png_byte>(pixels[x] >> 8);
      row[3 * x + 2] = static_cast<png_byte>(pixels[x]);
    }
    png_write_row(png, row);
  }
  png_write_end(png, info);
}

// Creates libpng's structures, catches its long jump and destroys them
// again; no C++ object lives in this frame.
[[gnu::noinline]] bool EncodePng(cairo_surface_t* surface, double dotsPerInch, PngOutput* out, png_byte* row) {
  // With no error functions given, libpng prints its own message and then jumps to the setjmp
  // below.
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  // Returns 0 when first called and non-zero when libpng jumps back on an error. `png` and `info`
  // are not changed between the two, so they still hold their values here. The row buffer belongs
  // to the caller, so the jump does not skip freeing it.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  WritePngRows(png, info, surface, dotsPerInch, out, row);
  png_destroy_write_struct(&png, &info);
  return true;
}

void SetColour(cairo_t* cr, unsigned c) {
  const Rgb rgb = FromHex(c);
  cairo_set_source_rgb(cr, rgb.r, rgb.g, rgb.b);
}

void Font(cairo_t* cr, double size, bool bold = false, bool italic = false) {
  // The font stays selected on the context until it is changed or restored, and the text helpers
  // measure and draw with whatever is current. Callers therefore set the font before measuring as
  // well as before drawing.
  cairo_select_font_face(cr, kFont, italic ? CAIRO_FONT_SLANT_ITALIC : CAIRO_FONT_SLANT_NORMAL,
                         bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, size);
}

double TextWidth(cairo_t* cr, const std::string& text) {
  cairo_text_extents_t e;
  cairo_text_extents(cr, text.c_str(), &e);
  // The advance rather than the ink width, so the spacing at the ends of the text counts in the
  // alignment.
  return e.x_advance;
}

// Text with its left end at x (align 0), centre (0.5) or right end (1), its
// baseline at y.
void Text(cairo_t* cr, const std::string& text, double x, double y, double align = 0) {
  // The part of the width taken off is the alignment itself: a 40 point text centred on x = 100
  // starts at 80, and right-aligned it starts at 60.
  cairo_move_to(cr, x - align * TextWidth(cr, text), y);
  cairo_show_text(cr, text.c_str());
  cairo_new_path(cr);  // no current point for the next shape to start from
}

// Text with a white halo, so that it reads over the bands and the lines.
void HaloText(cairo_t* cr, const std::string& text, double x, double y, double align, unsigned colour,
              double halo = 2.2) {
  cairo_move_to(cr, x - align * TextWidth(cr, text), y);
  cairo_text_path(cr, text.c_str());
  cairo_set_source_rgba(cr, 1, 1, 1, 0.85);
  cairo_set_line_width(cr, halo);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  // The halo is stroked first and the letters are filled over it from the same kept path; the
  // other way round the white would eat into the letters. Half the stroke falls outside the
  // outline, so 2.2 shows about 1.1 points of halo. The line width and join stay changed
  // afterwards.
  cairo_stroke_preserve(cr);
  SetColour(cr, colour);
  cairo_fill(cr);
}

// Where the map's feet go on the page.
struct Frame {
  double left = 0, top = 0, width = 0, height = 0;  // points
  double x0 = 0, y1 = 0;                            // ft at the left and top edges
  double scale = 1;                                 // points a foot
  // With left = 76, x0 = 1000 and a scale of 0.5, x = 1200 ft lands at 76 + 200 * 0.5 = 176
  // points.
  double PageX(double x) const { return left + (x - x0) * scale; }
  // Measured down from the top edge, because y grows upwards on the map and downwards on the page.
  double PageY(double y) const { return top + (y1 - y) * scale; }
};

struct Polyline {
  double level = 0;
  std::vector<double> xy;  // page points, x and y by turns
};

// The state CollectContour receives through GDAL's untyped data pointer. The pointers are borrowed
// and must stay valid until the generator is destroyed, since lines can still arrive then.
struct ContourSink {
  const GridGeometry* geometry = nullptr;
  const Frame* frame = nullptr;
  const std::vector<double>* levels = nullptr;
  double interval = 1;
  std::vector<Polyline> lines;
};

CPLErr CollectContour(double level, int count, double* xs, double* ys, void* data) {
  auto* sink = static_cast<ContourSink*>(data);
  // The generator gives every multiple of the interval that the values cross;
  // only the levels of the map are drawn.
  const auto& levels = *sink->levels;
  // The generator's level and the map's can differ in the last digits, such as 0.30000000000000004
  // against 0.3. Searching from slightly below finds the 0.3, which a search for the exact value
  // would step over. `levels` must be in ascending order.
  const auto it = std::lower_bound(levels.begin(), levels.end(), level - 1e-9 * sink->interval);
  if (it == levels.end() || std::fabs(*it - level) > 1e-9 * sink->interval) return CE_None;
  Polyline line;
  // Takes the map's own number rather than the generator's, so that labels and line weights follow
  // from the requested level.
  line.level = *it;
  line.xy.reserve(static_cast<std::size_t>(count) * 2);
  const GridGeometry& g = *sink->geometry;
  for (int i = 0; i < count; ++i) {
    // Pixel and line coordinates, 0 at the grid's upper left corner.
    const double x = sink->frame->PageX(g.xLower + xs[i] * g.cell);
    // Lines are counted from the top and so are taken off the upper edge. Cell centres lie at
    // halves: with 50 ft cells, a coordinate of 2.5 is 125 ft in from the edge, the centre of the
    // third cell.
    const double y = sink->frame->PageY(g.yUpper() - ys[i] * g.cell);
    // A fine grid gives vertices closer than the page shows: those within
    // a fifth of a point of the last one kept are left out (the line's own
    // last vertex never).
    const std::size_t n = line.xy.size();
    // The distance is taken from the last vertex kept, not the last one seen, so many tiny steps
    // still add up to a new vertex. The first vertex is kept because nothing precedes it.
    if (n >= 2 && i + 1 < count && std::fabs(x - line.xy[n - 2]) < 0.2 && std::fabs(y - line.xy[n - 1]) < 0.2) continue;
    line.xy.push_back(x);
    line.xy.push_back(y);
  }
  sink->lines.push_back(std::move(line));
  return CE_None;
}

// The band of a value: the number of levels at or below it.
int BandOf(const std::vector<double>& levels, double v) {
  // With levels 1, 2 and 3, a value of 0.5 is in band 0, 2 is in band 2 and 9 is in band 3. The
  // result runs from 0 to the number of levels, so the colour list needs one entry more than there
  // are levels.
  return static_cast<int>(std::upper_bound(levels.begin(), levels.end(), v) - levels.begin());
}

constexpr unsigned kDewateredLight = 0xd9d9d9;
constexpr unsigned kDewateredDark = 0x8c8c8c;
constexpr unsigned kInk = 0x1a1a1a;
constexpr unsigned kLineColour = 0x2b2b2b;

// The bands as an image of `pw` x `ph` pixels over the frame: each pixel the
// colour of the band of the value interpolated between the four nearest cell
// centres; a dewatered cell grey and hatched.
void PaintBands(cairo_surface_t* image, const GridView& grid, const Frame& frame, const std::vector<double>& levels,
                const std::vector<unsigned>& colours) {
  // Cairo has to complete its own drawing before the pixels are touched directly, and has to be
  // told at the end that they changed.
  cairo_surface_flush(image);
  const int pw = cairo_image_surface_get_width(image);
  const int ph = cairo_image_surface_get_height(image);
  const int stride = cairo_image_surface_get_stride(image);
  unsigned char* data = cairo_image_surface_get_data(image);
  const GridGeometry& g = grid.geometry;
  // Taken separately for each axis because the image's width and height were rounded to whole
  // pixels independently.
  const double feetPerPixelX = frame.width / frame.scale / pw;
  const double feetPerPixelY = frame.height / frame.scale / ph;
  std::vector<std::uint32_t> argb(colours.size());
  for (std::size_t i = 0; i < colours.size(); ++i) argb[i] = 0xff000000u | colours[i];
  for (int py = 0; py < ph; ++py) {
    auto* row = reinterpret_cast<std::uint32_t*>(data + static_cast<std::size_t>(py) * stride);
    // The position of the pixel's centre, hence the half.
    const double y = frame.y1 - (py + 0.5) * feetPerPixelY;
    // Row coordinate of the cell centres: 0 at the top row's centre.
    const double fr = std::clamp((g.yUpper() - y) / g.cell - 0.5, 0.0, g.rows - 1.0);
    // Kept at the last but one row so that r1 is a real neighbour; on the bottom row's centre ty
    // becomes 1. The clamp above gives the outer half cell the edge row's value. A grid of one row
    // gets r0 = r1 = 0 and ty = 0.
    const int r0 = std::min(static_cast<int>(fr), std::max(g.rows - 2, 0));
    const int r1 = std::min(r0 + 1, g.rows - 1);
    const double ty = fr - r0;
    for (int px = 0; px < pw; ++px) {
      const double x = frame.x0 + (px + 0.5) * feetPerPixelX;
      // The same scheme across: a pixel 1.25 cells from the left edge gives 0.75, so column 0 is
      // blended with column 1 at a weight of 0.75.
      const double fc = std::clamp((x - g.xLower) / g.cell - 0.5, 0.0, g.columns - 1.0);
      const int c0 = std::min(static_cast<int>(fc), std::max(g.columns - 2, 0));
      const int c1 = std::min(c0 + 1, g.columns - 1);
      const double tx = fc - c0;
      // Values lie row after row with the top row first. The product is formed in size_t so that a
      // large grid does not overflow int.
      const std::size_t i00 = static_cast<std::size_t>(r0) * g.columns + c0;
      const std::size_t i01 = static_cast<std::size_t>(r0) * g.columns + c1;
      const std::size_t i10 = static_cast<std::size_t>(r1) * g.columns + c0;
      const std::size_t i11 = static_cast<std::size_t>(r1) * g.columns + c1;
      // The clamped coordinates would stretch the edge values outwards, so a pixel beyond the grid
      // is made white instead.
      const bool outside = x < g.xLower || x > g.xUpper() || y < g.yLower || y > g.yUpper();
      if (outside) {
        row[px] = 0xffffffffu;
        continue;
      }
      if (grid.dewatered != nullptr) {
        // The cell the pixel is in decides; its neighbours' values are not
        // blended across the dewatered edge.
        const std::size_t nearest = static_cast<std::size_t>(ty < 0.5 ? r0 : r1) * g.columns + (tx < 0.5 ? c0 : c1);
        if (grid.isDewatered(nearest)) {
          // Two pixels of nine along a row are dark, and the pattern shifts by one pixel from row
          // to row, which draws the diagonal hatching.
          row[px] = ((px + py) % 9 < 2) ? 0xff000000u | kDewateredDark : 0xff000000u | kDewateredLight;
          continue;
        }
        if (grid.isDewatered(i00) || grid.isDewatered(i01) || grid.isDewatered(i10) || grid.isDewatered(i11)) {
          // Near a dewatered cell the pixel takes its own cell's value unblended, so the number
          // stored in the dewatered cell does not colour its neighbours.
          row[px] = argb[static_cast<std::size_t>(BandOf(levels, grid.values[nearest]))];
          continue;
        }
      }
      // Interpolates along the upper and lower pair, then between the two. For 2 and 4 above, 4
      // and 6 below, tx = 0.5 and ty = 0.25, the pairs give 3 and 5 and the pixel 3.5.
      const double top = grid.values[i00] + (grid.values[i01] - grid.values[i00]) * tx;
      const double bottom = grid.values[i10] + (grid.values[i11] - grid.values[i10]) * tx;
      row[px] = argb[static_cast<std::size_t>(BandOf(levels, top + (bottom - top) * ty))];
    }
  }
  cairo_surface_mark_dirty(image);
}

double Length(const std::vector<double>& xy) {
  double total = 0;
  // The line's length in page points. A line of one vertex has length 0 and so gets no label.
  for (std::size_t i = 2; i + 1 < xy.size(); i += 2) total += std::hypot(xy[i] - xy[i - 2], xy[i + 1] - xy[i - 1]);
  return total;
}

struct Label {
  // The label's centre in page points, and its turn in radians clockwise on the page, as
  // cairo_rotate takes it.
  double x, y, angle;
  std::string text;
};

// Labels along the lines: one every 220 points of a line, none on a line
// shorter than 70, none over another label.
std::vector<Label> PlaceLabels(cairo_t* cr, const std::vector<Polyline>& lines, const Frame& frame, int decimals) {
  std::vector<Label> labels;
  // Widths are measured in this font, so Contours has to use the same size when it cuts the gaps
  // and draws the labels.
  Font(cr, 6.5);
  for (const Polyline& line : lines) {
    const double length = Length(line.xy);
    if (length < 70) continue;
    const std::string text = Grouped(line.level, decimals);
    const double half = TextWidth(cr, text) / 2 + 2;
    // A line of 500 points gets 2 labels, at 125 and 375 points along it: the middles of its two
    // halves.
    const int count = std::max(1, static_cast<int>(length / 220));
    for (int k = 0; k < count; ++k) {
      const double at = length * (k + 0.5) / count;
      double walked = 0;
      for (std::size_t i = 2; i + 1 < line.xy.size(); i += 2) {
        const double dx = line.xy[i] - line.xy[i - 2];
        const double dy = line.xy[i + 1] - line.xy[i - 1];
        const double seg = std::hypot(dx, dy);
        // Walks on until the segment that holds the spot. A segment of no length is passed over,
        // which also keeps the division below from being by zero.
        if (walked + seg < at || seg == 0) {
          walked += seg;
          continue;
        }
        const double f = (at - walked) / seg;
        const double x = line.xy[i - 2] + dx * f;
        const double y = line.xy[i - 1] + dy * f;
        double angle = std::atan2(dy, dx);
        // Upright; a vertical line's label reads upwards.
        if (angle > M_PI / 2 - 1e-6) angle -= M_PI;
        // Together the two turns bring the angle to between -90 and just under 90 degrees, so a
        // line running leftwards at 180 degrees gets a label at 0.
        if (angle < -M_PI / 2 - 1e-6) angle += M_PI;
        // Tested as if the label lay level, whatever its angle. A spot that fails here or against
        // another label is given up, not shifted along the line.
        const bool inside = x - half > frame.left && x + half < frame.left + frame.width && y - 6 > frame.top &&
                            y + 6 < frame.top + frame.height;
        bool clear = inside;
        for (const Label& other : labels) {
          // Compares centre distances using this label's own width, including the labels already
          // placed on other lines. Lines handled earlier therefore win their places.
          if (std::hypot(other.x - x, other.y - y) < half * 2 + 4) clear = false;
        }
        if (clear) labels.push_back({x, y, angle, text});
        break;
      }
    }
  }
  return labels;
}

struct Page {
  double width = kPageWidth;
  double height = kPageHeight;
  // For a PNG this is also the scale put on the context. For SVG and PDF it only sets how finely
  // the band image is sampled.
  double pixelsPerPoint = 1;  // of the PNG; an image drawn into an SVG or PDF gets 2.5
};

// Draws one map on a borrowed context. It keeps references to the field, grid, request and
// contents, so all of them must outlive it. The steps share frame_, colours_ and contents_, and
// Draw runs them in the order they depend on.
class Drawing {
 public:
  Drawing(cairo_t* cr, const Page& page, const WellField& field, const GridView& grid, const MapRequest& request,
          MapContents& contents)
      : cr_(cr), page_(page), field_(field), grid_(grid), request_(request), contents_(contents) {}

  bool Draw(std::string& error);

 private:
  void Layout();
  void Bands();
  void Contours(std::string& error);
  void Wells();
  void Axes();
  void ScaleBar();
  void NorthArrow();
  void Legend();
  void TitleBlock();
  Box ToOutput(double x, double y, double w, double h) const {
    // Converts page points to the units of the finished output for MapContents: pixels for a PNG,
    // points for SVG and PDF.
    const double s = request_.format == MapFormat::Png ? page_.pixelsPerPoint : 1;
    return {x * s, y * s, w * s, h * s};
  }

  cairo_t* cr_;
  Page page_;
  const WellField& field_;
  const GridView& grid_;
  const MapRequest& request_;
  MapContents& contents_;
  Frame frame_;
  double panelLeft_ = 0;
  // One colour for each band, lowest band first, one more than there are levels.
  std::vector<unsigned> colours_;
  bool anyDewatered_ = false;
  bool anyInjection_ = false;
  // When this is empty, the legend leaves out its line with the range of values.
  std::optional<ValueRange> range_;
};

// Page points, as are all the layout offsets below.
constexpr double kMargin = 30;
constexpr double kPanelWidth = 176;

void Drawing::Layout() {
  const GridGeometry& g = grid_.geometry;
  panelLeft_ = page_.width - kMargin - kPanelWidth;
  const double areaLeft = kMargin + 46;
  const double areaTop = kMargin + 30;
  const double areaRight = panelLeft_ - 22;
  const double areaBottom = page_.height - kMargin - 34;
  const double spanX = g.xUpper() - g.xLower;
  const double spanY = g.yUpper() - g.yLower;
  // One scale serves both axes, so shapes are not distorted, and the tighter direction decides. On
  // the standard page the area is 488 by 488 points: a grid of 10,000 by 5,000 ft gets 0.0488
  // points a foot and fills 488 by 244.
  const double scale = std::min((areaRight - areaLeft) / spanX, (areaBottom - areaTop) / spanY);
  frame_.scale = scale;
  frame_.width = spanX * scale;
  frame_.height = spanY * scale;
  // Centres the map in the room its tighter side leaves over; the 244 point map of that example
  // starts 122 points below the area's top.
  frame_.left = areaLeft + (areaRight - areaLeft - frame_.width) / 2;
  frame_.top = areaTop + (areaBottom - areaTop - frame_.height) / 2;
  frame_.x0 = g.xLower;
  frame_.y1 = g.yUpper();
  contents_.frame = ToOutput(frame_.left, frame_.top, frame_.width, frame_.height);
}

void Drawing::Bands() {
  const double ppp = page_.pixelsPerPoint;
  // At least one pixel, so that a very narrow grid still gives an image that can be created and
  // divided by.
  const int pw = std::max(1, static_cast<int>(std::lround(frame_.width * ppp)));
  const int ph = std::max(1, static_cast<int>(std::lround(frame_.height * ppp)));
  cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_RGB24, pw, ph);
  PaintBands(image, grid_, frame_, request_.levels, colours_);
  cairo_save(cr_);
  cairo_translate(cr_, frame_.left, frame_.top);
  // Stretches the whole-pixel image to the exact frame, making up for the rounding above.
  cairo_scale(cr_, frame_.width / pw, frame_.height / ph);
  cairo_set_source_surface(cr_, image, 0, 0);
  // Applies to the source just set, so it must come after it. Nearest sampling keeps the band
  // edges and the hatching sharp instead of blending colours that are not in the legend.
  cairo_pattern_set_filter(cairo_get_source(cr_), CAIRO_FILTER_NEAREST);
  cairo_rectangle(cr_, 0, 0, pw, ph);
  cairo_fill(cr_);
  cairo_restore(cr_);
  cairo_surface_destroy(image);
}

void Drawing::Contours(std::string& error) {
  const GridGeometry& g = grid_.geometry;
  // Lines need levels and at least two cells each way. Returning here leaves the line count at 0,
  // which also drops the contour entries from the legend.
  if (request_.levels.empty() || g.columns < 2 || g.rows < 2) return;
  ContourSink sink;
  sink.geometry = &g;
  sink.frame = &frame_;
  sink.levels = &request_.levels;
  sink.interval = request_.interval;
  // Has to be the same number in the generator's settings and in the rows fed to it, since it
  // marks the dewatered cells.
  const double noData = -9999;
  // GDAL's contour generator: the caller has made sure it can be loaded.
  const GdalApi* gdal = Gdal(error);
  if (gdal == nullptr) return;
  // The no-data test is switched on only when the grid has a dewatered mask. A base of 0 puts the
  // generator's levels on whole multiples of the interval.
  GDALContourGeneratorH generator = gdal->GDAL_CG_Create(g.columns, g.rows, grid_.dewatered != nullptr, noData,
                                                         request_.interval, 0, CollectContour, &sink);
  if (generator == nullptr) {
    error = "the contour lines could not be made";
    return;
  }
  std::vector<double> row(static_cast<std::size_t>(g.columns));
  // Rows go in from the top of the grid downwards, which is why CollectContour measures y from the
  // upper edge.
  for (int r = 0; r < g.rows; ++r) {
    const std::size_t first = static_cast<std::size_t>(r) * row.size();
    for (std::size_t j = 0; j < row.size(); ++j)
      row[j] = grid_.isDewatered(first + j) ? noData : grid_.values[first + j];
    if (gdal->GDAL_CG_FeedLine(generator, row.data()) != CE_None) {
      error = "the contour lines could not be made";
      // Leaves the loop rather than the method, so that the generator is still destroyed below.
      // The error text makes Draw stop afterwards.
      break;
    }
  }
  gdal->GDAL_CG_Destroy(generator);  // the last lines come out here
  // Counted only after the generator is destroyed, because lines are still added until then. The
  // legend reads this count.
  contents_.contourLines = static_cast<int>(sink.lines.size());

  const int decimals = DecimalsOf(request_.interval);
  const std::vector<Label> labels = PlaceLabels(cr_, sink.lines, frame_, decimals);
  cairo_save(cr_);
  // The lines stop short of their labels: the frame less the labels' boxes.
  cairo_set_fill_rule(cr_, CAIRO_FILL_RULE_EVEN_ODD);
  // Under the even-odd rule a point covered by the frame alone is inside the clip, while one
  // covered by both the frame and a label's box is outside. The boxes become holes this way.
  cairo_rectangle(cr_, frame_.left, frame_.top, frame_.width, frame_.height);
  Font(cr_, 6.5);
  for (const Label& label : labels) {
    const double half = TextWidth(cr_, label.text) / 2 + 1.8;
    const double c = std::cos(label.angle);
    const double s = std::sin(label.angle);
    const double corners[4][2] = {{-half, -3.6}, {half, -3.6}, {half, 3.6}, {-half, 3.6}};
    for (int k = 0; k < 4; ++k) {
      // Turns the box's corner by the label's angle about the label's centre, so that the gap lies
      // along the line like the text.
      const double x = label.x + corners[k][0] * c - corners[k][1] * s;
      const double y = label.y + corners[k][0] * s + corners[k][1] * c;
      if (k == 0) {
        cairo_move_to(cr_, x, y);
      } else {
        cairo_line_to(cr_, x, y);
      }
    }
    cairo_close_path(cr_);
  }
  cairo_clip(cr_);
  cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
  cairo_set_line_cap(cr_, CAIRO_LINE_CAP_ROUND);
  SetColour(cr_, kLineColour);
  // Two passes, thin lines first, so that the heavier ones lie on top.
  for (const bool index : {false, true}) {
    cairo_set_line_width(cr_, index ? 0.9 : 0.45);
    for (const Polyline& line : sink.lines) {
      // The level's number counted in intervals, rounded because the division may not come out
      // whole. With an interval of 0.5, level 2.5 is number 5 and drawn heavy, 2 is number 4 and
      // thin; 0 counts as heavy.
      const double k = std::round(line.level / request_.interval);
      if ((std::fmod(std::fabs(k), 5.0) == 0) != index) continue;
      cairo_move_to(cr_, line.xy[0], line.xy[1]);
      for (std::size_t i = 2; i + 1 < line.xy.size(); i += 2) cairo_line_to(cr_, line.xy[i], line.xy[i + 1]);
      cairo_stroke(cr_);
    }
  }
  // Removes the clip, which would otherwise hide the labels that now go into the gaps.
  cairo_restore(cr_);
  Font(cr_, 6.5);
  SetColour(cr_, kInk);
  for (const Label& label : labels) {
    cairo_save(cr_);
    cairo_translate(cr_, label.x, label.y);
    cairo_rotate(cr_, label.angle);
    // The baseline sits 2.3 points below the centre, so that the figures stand about midway on the
    // line.
    Text(cr_, label.text, 0, 2.3, 0.5);
    cairo_restore(cr_);
  }
}

void Drawing::Wells() {
  cairo_save(cr_);
  // Wider than the frame, so that a symbol near the edge is not cut in half; the points themselves
  // must still lie within the frame to be drawn.
  cairo_rectangle(cr_, frame_.left - 40, frame_.top - 20, frame_.width + 80, frame_.height + 40);
  cairo_clip(cr_);
  // Observation points: a small open triangle with the name, or a dot each
  // when they are a grid or many.
  const bool dots = field_.observationLayout == ObservationLayout::Grid || field_.observationPointCount > 40;
  // Points and wells are numbered from 1.
  for (int i = 1; i <= field_.observationPointCount; ++i) {
    const ObservationPoint& p = field_.observationPoint(i);
    const double x = frame_.PageX(p.x);
    const double y = frame_.PageY(p.y);
    if (x < frame_.left || x > frame_.left + frame_.width || y < frame_.top || y > frame_.top + frame_.height) continue;
    // The legend repeats the test behind `dots` to choose its symbol, so the two conditions have
    // to change together.
    if (dots) {
      cairo_arc(cr_, x, y, 0.9, 0, 2 * M_PI);
      SetColour(cr_, 0x444444);
      cairo_fill(cr_);
      continue;
    }
    cairo_move_to(cr_, x, y - 3.2);
    cairo_line_to(cr_, x + 2.8, y + 1.6);
    cairo_line_to(cr_, x - 2.8, y + 1.6);
    cairo_close_path(cr_);
    cairo_set_source_rgb(cr_, 1, 1, 1);
    cairo_fill_preserve(cr_);
    SetColour(cr_, kInk);
    cairo_set_line_width(cr_, 0.7);
    cairo_stroke(cr_);
    Font(cr_, 6, false, true);
    HaloText(cr_, Trim(p.name), x + 4, y + 7, 0, 0x333333);
  }
  struct Area {
    double left, top, right, bottom;
    // Boxes that only touch along an edge do not count as meeting.
    bool meets(const Area& o) const { return left < o.right && o.left < right && top < o.bottom && o.top < bottom; }
  };
  std::vector<Area> taken;  // the wells' symbols, then the labels placed
  std::vector<int> shown;
  // All the symbols are drawn and recorded before any label is tried, so a label also keeps clear
  // of wells that come later in the list.
  for (int i = 1; i <= field_.pumpingWellCount; ++i) {
    const PumpingWell& w = field_.pumpingWell(i);
    const double x = frame_.PageX(w.x);
    const double y = frame_.PageY(w.y);
    if (x < frame_.left || x > frame_.left + frame_.width || y < frame_.top || y > frame_.top + frame_.height) continue;
    // A negative discharge marks an injection well, drawn in red with an open inner ring instead
    // of a filled dot.
    const bool injection = w.discharge < 0;
    cairo_arc(cr_, x, y, 3.4, 0, 2 * M_PI);
    cairo_set_source_rgb(cr_, 1, 1, 1);
    cairo_fill_preserve(cr_);
    SetColour(cr_, injection ? 0xb2182b : kInk);
    cairo_set_line_width(cr_, 0.9);
    cairo_stroke(cr_);
    cairo_arc(cr_, x, y, 1.9, 0, 2 * M_PI);
    if (injection) {
      cairo_set_line_width(cr_, 0.9);
      cairo_stroke(cr_);
    } else {
      cairo_fill(cr_);
    }
    taken.push_back({x - 3.6, y - 3.6, x + 3.6, y + 3.6});
    shown.push_back(i);
  }
  // Each well's name and rate beside it, at the first corner where they
  // cover no other well and no other label; left out where there is none.
  const bool crowded = shown.size() > 30;
  // The type shrinks according to the wells within the frame, not the number in the field.
  const double nameSize = crowded ? 6 : 7;
  const double rateSize = crowded ? 5.2 : 6;
  for (const int i : shown) {
    const PumpingWell& w = field_.pumpingWell(i);
    const double x = frame_.PageX(w.x);
    const double y = frame_.PageY(w.y);
    const std::string name = Trim(w.name);
    // At most one decimal: 250 gives "250 gpm" and 12.34 gives "12.3 gpm". An injection rate keeps
    // its minus sign.
    const std::string rate = Grouped(w.discharge, std::min(DecimalsOf(w.discharge), 1)) + " gpm";
    Font(cr_, nameSize, true);
    const double nameWidth = TextWidth(cr_, name);
    Font(cr_, rateSize);
    const double width = std::max(nameWidth, TextWidth(cr_, rate));
    const double height = nameSize + rateSize + 2;
    // The order of preference: above right, below right, above left, below left.
    for (const auto& [right, below] : {std::pair{true, false}, {true, true}, {false, false}, {false, true}}) {
      const double left = right ? x + 5 : x - 5 - width;
      const double top = below ? y + 3 : y - 3 - height;
      // A point of margin is added, yet the box stays clear of the well's own symbol: on the right
      // it starts at x + 4, while the symbol's box ends at x + 3.6.
      const Area area{left - 1, top - 1, left + width + 1, top + height + 1};
      bool clear = area.left > frame_.left && area.right < frame_.left + frame_.width && area.top > frame_.top &&
                   area.bottom < frame_.top + frame_.height;
      for (const Area& other : taken) clear = clear && !other.meets(area);
      if (!clear) continue;
      // Recorded at once, so that the labels of later wells avoid this one.
      taken.push_back(area);
      Font(cr_, nameSize, true);
      HaloText(cr_, name, left, top + nameSize, 0, kInk, 2.6);
      Font(cr_, rateSize);
      HaloText(cr_, rate, left, top + height - 1, 0, 0x333333, 2.6);
      break;
    }
  }
  cairo_restore(cr_);
}

void Drawing::Axes() {
  SetColour(cr_, kInk);
  cairo_set_line_width(cr_, 0.8);
  cairo_rectangle(cr_, frame_.left, frame_.top, frame_.width, frame_.height);
  cairo_stroke(cr_);
  const GridGeometry& g = grid_.geometry;
  Font(cr_, 6.5);
  cairo_set_line_width(cr_, 0.6);
  // Ticks about every 70 points on both axes, with the same step in feet.
  const double step = RoundStep(70 / frame_.scale);
  // At 0.0488 points a foot, 70 points are about 1,434 ft, so the step is 2,000 ft, or 97.6
  // points. Steps of 1 ft or more are whole numbers and need no decimals.
  const int decimals = step < 1 ? DecimalsOf(step) : 0;
  // Starts at the first multiple of the step on or above the lower edge: from 1,300 ft with a step
  // of 500 the first tick is at 1,500. The small slack keeps a last tick at the upper edge that
  // summed rounding would push just past it.
  for (double x = std::ceil(g.xLower / step) * step; x <= g.xUpper() + 1e-9 * step; x += step) {
    const double px = frame_.PageX(x);
    cairo_move_to(cr_, px, frame_.top + frame_.height);
    cairo_line_to(cr_, px, frame_.top + frame_.height + 3.5);
    cairo_move_to(cr_, px, frame_.top);
    cairo_line_to(cr_, px, frame_.top - 2);
    cairo_stroke(cr_);
    Text(cr_, Grouped(x, decimals), px, frame_.top + frame_.height + 11, 0.5);
  }
  for (double y = std::ceil(g.yLower / step) * step; y <= g.yUpper() + 1e-9 * step; y += step) {
    const double py = frame_.PageY(y);
    cairo_move_to(cr_, frame_.left, py);
    cairo_line_to(cr_, frame_.left - 3.5, py);
    cairo_move_to(cr_, frame_.left + frame_.width, py);
    cairo_line_to(cr_, frame_.left + frame_.width + 2, py);
    cairo_stroke(cr_);
    // A label that would reach past the frame's corner into the title is left out.
    const std::string label = Grouped(y, decimals);
    // The label is turned a quarter, so half its width reaches up the page from the tick.
    if (py - TextWidth(cr_, label) / 2 < frame_.top - 4) continue;
    cairo_save(cr_);
    cairo_translate(cr_, frame_.left - 6, py);
    cairo_rotate(cr_, -M_PI / 2);
    Text(cr_, label, 0, 0, 0.5);
    cairo_restore(cr_);
  }
  Font(cr_, 7.5);
  Text(cr_, "X (ft)", frame_.left + frame_.width / 2, frame_.top + frame_.height + 24, 0.5);
  cairo_save(cr_);
  cairo_translate(cr_, frame_.left - 22, frame_.top + frame_.height / 2);
  cairo_rotate(cr_, -M_PI / 2);
  Text(cr_, "Y (ft)", 0, 0, 0.5);
  cairo_restore(cr_);
  // The figure's title over the map.
  Font(cr_, 12, true);
  const std::string title = "Drawdown after " + Days(request_.time);
  Text(cr_, title, frame_.left, frame_.top - 16);
  Font(cr_, 8.5);
  SetColour(cr_, 0x444444);
  Text(cr_, request_.projectName + "  \u2014  " + AquiferLine(field_) + ", " + PropertiesLine(field_), frame_.left,
       frame_.top - 5);
  cairo_new_path(cr_);
}

void Drawing::ScaleBar() {
  const double target = frame_.width / 4 / frame_.scale;  // ft
  double length = RoundStep(target);
  // Aims at a quarter of the map's width. For 2,500 ft the round step is 5,000, which is over 1.4
  // times the target and is halved to 2,500; for 1,900 ft the step of 2,000 stands.
  if (length > target * 1.4) length /= 2;
  const double barWidth = length * frame_.scale;
  const double x = frame_.left + 10;
  const double y = frame_.top + frame_.height - 14;
  cairo_set_source_rgba(cr_, 1, 1, 1, 0.85);
  cairo_rectangle(cr_, x - 6, y - 13, barWidth + 30, 22);
  cairo_fill(cr_);
  cairo_set_line_width(cr_, 0.5);
  for (int k = 0; k < 4; ++k) {
    cairo_rectangle(cr_, x + k * barWidth / 4, y, barWidth / 4, 3.5);
    // Quarters alternate between black and white, starting with black at zero.
    if (k % 2 == 0) {
      SetColour(cr_, kInk);
      cairo_fill_preserve(cr_);
    } else {
      cairo_set_source_rgb(cr_, 1, 1, 1);
      cairo_fill_preserve(cr_);
    }
    SetColour(cr_, kInk);
    cairo_stroke(cr_);
  }
  Font(cr_, 6);
  SetColour(cr_, kInk);
  const int decimals = length < 1 ? DecimalsOf(length) : 0;
  Text(cr_, "0", x, y - 3, 0.5);
  Text(cr_, Grouped(length / 2, length / 2 < 1 ? DecimalsOf(length / 2) : 0), x + barWidth / 2, y - 3, 0.5);
  Text(cr_, Grouped(length, decimals) + " ft", x + barWidth, y - 3, 0.3);
}

// Points straight up the page, which is the direction of growing y on the map. The right half is
// filled and the left only outlined, over a pale disc that keeps it readable on the bands.
void Drawing::NorthArrow() {
  const double x = frame_.left + frame_.width - 16;
  const double y = frame_.top + 12;
  cairo_set_source_rgba(cr_, 1, 1, 1, 0.85);
  cairo_arc(cr_, x, y + 10, 11, 0, 2 * M_PI);
  cairo_fill(cr_);
  cairo_move_to(cr_, x, y + 2);
  cairo_line_to(cr_, x + 4.5, y + 17);
  cairo_line_to(cr_, x, y + 13.5);
  cairo_close_path(cr_);
  SetColour(cr_, kInk);
  cairo_fill(cr_);
  cairo_move_to(cr_, x, y + 2);
  cairo_line_to(cr_, x - 4.5, y + 17);
  cairo_line_to(cr_, x, y + 13.5);
  cairo_close_path(cr_);
  cairo_set_line_width(cr_, 0.6);
  cairo_stroke(cr_);
  Font(cr_, 6.5, true);
  Text(cr_, "N", x, y + 1, 0.5);
}

void Drawing::Legend() {
  const double left = panelLeft_;
  double y = kMargin + 14;
  SetColour(cr_, kInk);
  Font(cr_, 9, true);
  Text(cr_, "Drawdown (ft)", left, y);
  contents_.legendLines.push_back("Drawdown (ft)");
  y += 8;
  const auto& levels = request_.levels;
  const int bands = static_cast<int>(colours_.size());
  // The scale, highest band on top, in at most 250 points.
  const double boxHeight = std::clamp(250.0 / bands, 1.5, 13.0);
  // With the height limits above, 10 bands get boxes of 13 points and 50 bands get 5.
  const double boxWidth = 18;
  // Labels need about 8 points each: boxes of 13 points can all be labelled, boxes of 5 points
  // only every second one.
  const int every = std::max(1, static_cast<int>(std::ceil(8.0 / boxHeight)));
  const int decimals = DecimalsOf(request_.interval);
  const double scaleTop = y;
  // Stored by band number, lowest first, although the boxes are drawn from the highest down.
  contents_.swatches.resize(static_cast<std::size_t>(bands));
  Font(cr_, 6.5);
  for (int b = bands - 1; b >= 0; --b) {
    const double top = scaleTop + (bands - 1 - b) * boxHeight;
    SetColour(cr_, colours_[static_cast<std::size_t>(b)]);
    cairo_rectangle(cr_, left, top, boxWidth, boxHeight);
    cairo_fill(cr_);
    contents_.swatches[static_cast<std::size_t>(b)] = ToOutput(left, top, boxWidth, boxHeight);
    // The level at the box's lower edge.
    if (b > 0 && (b % every == 0 || bands <= 20)) {
      SetColour(cr_, kInk);
      cairo_set_line_width(cr_, 0.5);
      cairo_move_to(cr_, left + boxWidth, top + boxHeight);
      cairo_line_to(cr_, left + boxWidth + 3, top + boxHeight);
      cairo_stroke(cr_);
      // Level b - 1 is the lower limit of band b. Band 0 has no lower limit and gets no label.
      Text(cr_, Grouped(levels[static_cast<std::size_t>(b - 1)], decimals), left + boxWidth + 5, top + boxHeight + 2.3);
    }
  }
  SetColour(cr_, kInk);
  cairo_set_line_width(cr_, 0.6);
  cairo_rectangle(cr_, left, scaleTop, boxWidth, bands * boxHeight);
  cairo_stroke(cr_);
  y = scaleTop + bands * boxHeight + 12;
  // A grid of one single value gets "ft everywhere" instead of a range from a number to itself.
  if (range_) {
    Font(cr_, 6.5, false, true);
    SetColour(cr_, 0x444444);
    const std::string span = range_->min == range_->max
                                 ? Grouped(range_->min, 2) + " ft everywhere"
                                 : "From " + Grouped(range_->min, 2) + " to " + Grouped(range_->max, 2) + " ft";
    Text(cr_, span, left, y);
    contents_.legendLines.push_back(span);
    y += 6;
  }
  y += 12;

  // The symbols.
  auto entry = [&](const std::string& text) {
    // The symbol has to be drawn before this is called, because it sets the text beside the
    // current y and then moves y to the next entry. It also leaves the ink colour and its own font
    // set.
    SetColour(cr_, kInk);
    Font(cr_, 7);
    Text(cr_, text, left + 26, y + 2.5);
    cairo_new_path(cr_);
    contents_.legendLines.push_back(text);
    y += 14;
  };
  cairo_new_path(cr_);
  SetColour(cr_, kInk);
  cairo_set_line_width(cr_, 0.9);
  cairo_arc(cr_, left + 9, y, 3.4, 0, 2 * M_PI);
  cairo_stroke(cr_);
  cairo_arc(cr_, left + 9, y, 1.9, 0, 2 * M_PI);
  cairo_fill(cr_);
  entry("Pumping well, rate in gpm");
  if (anyInjection_) {
    SetColour(cr_, 0xb2182b);
    cairo_arc(cr_, left + 9, y, 3.4, 0, 2 * M_PI);
    cairo_stroke(cr_);
    cairo_arc(cr_, left + 9, y, 1.9, 0, 2 * M_PI);
    cairo_stroke(cr_);
    entry("Injection well");
  }
  if (field_.observationPointCount > 0) {
    if (field_.observationLayout == ObservationLayout::Grid || field_.observationPointCount > 40) {
      SetColour(cr_, 0x444444);
      cairo_arc(cr_, left + 9, y, 1.1, 0, 2 * M_PI);
      cairo_fill(cr_);
    } else {
      cairo_move_to(cr_, left + 9, y - 3.2);
      cairo_line_to(cr_, left + 11.8, y + 1.6);
      cairo_line_to(cr_, left + 6.2, y + 1.6);
      cairo_close_path(cr_);
      SetColour(cr_, kInk);
      cairo_set_line_width(cr_, 0.7);
      cairo_stroke(cr_);
    }
    entry("Observation point");
  }
  // Depends on the count that Contours stored, so the legend must be drawn after it.
  if (contents_.contourLines > 0) {
    SetColour(cr_, kLineColour);
    cairo_set_line_width(cr_, 0.45);
    cairo_move_to(cr_, left, y);
    cairo_line_to(cr_, left + 18, y);
    cairo_stroke(cr_);
    entry("Contour, every " + Grouped(request_.interval, decimals) + " ft");
    cairo_set_line_width(cr_, 0.9);
    cairo_move_to(cr_, left, y);
    cairo_line_to(cr_, left + 18, y);
    cairo_stroke(cr_);
    // Five intervals is the spacing at which Contours draws the heavier lines; the two have to
    // agree.
    entry("Contour, every " + Grouped(5 * request_.interval, decimals) + " ft");
  }
  if (anyDewatered_) {
    cairo_save(cr_);
    cairo_rectangle(cr_, left, y - 5, 18, 10);
    // The rectangle is kept as the path after clipping, so the fill below uses it again.
    cairo_clip_preserve(cr_);
    SetColour(cr_, kDewateredLight);
    cairo_fill(cr_);
    SetColour(cr_, kDewateredDark);
    cairo_set_line_width(cr_, 0.8);
    // Slanted strokes 3.6 points apart, each leaning 10 points to the right. They start left of
    // the box and run past it so that its corners are hatched too; the clip trims them.
    for (double d = -10; d < 30; d += 3.6) {
      cairo_move_to(cr_, left + d, y + 5);
      cairo_line_to(cr_, left + d + 10, y - 5);
    }
    cairo_stroke(cr_);
    cairo_restore(cr_);
    entry("Dewatered");
  }
  // From the top margin down to where the last entry left y, so the box covers just the entries
  // drawn.
  contents_.legend = ToOutput(left, kMargin, kPanelWidth, y - kMargin);
}

void Drawing::TitleBlock() {
  const GridGeometry& g = grid_.geometry;
  struct Line {
    std::string text;
    double size;
    bool bold;
  };
  const std::vector<Line> lines = {
      {request_.projectName, 10, true},
      {"Drawdown after " + Days(request_.time), 8, false},
      {AquiferLine(field_), 7, false},
      {PropertiesLine(field_), 7, false},
      {std::to_string(field_.pumpingWellCount) +
           (field_.pumpingWellCount == 1 ? " pumping well, " : " pumping wells, ") +
           std::to_string(field_.observationPointCount) +
           (field_.observationPointCount == 1 ? " observation point" : " observation points"),
       6.5, false},
      {"Grid " + std::to_string(g.columns) + " \u00d7 " + std::to_string(g.rows) + " cells of " +
           Grouped(g.cell, std::min(DecimalsOf(g.cell), 3)) + " ft",
       6.5, false},
      {request_.software, 6.5, false},
  };
  // Summed before anything is drawn because the block stands on the bottom margin and its top
  // follows from its height. The seven lines come to 99.5 points.
  double height = 6;
  for (const Line& l : lines) height += l.size + 6;
  const double left = panelLeft_;
  const double top = page_.height - kMargin - height;
  cairo_set_source_rgb(cr_, 1, 1, 1);
  cairo_rectangle(cr_, left, top, kPanelWidth, height);
  cairo_fill_preserve(cr_);
  SetColour(cr_, kInk);
  cairo_set_line_width(cr_, 1.0);
  cairo_stroke(cr_);
  double y = top + 3;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const Line& l = lines[i];
    Font(cr_, l.size, l.bold);
    SetColour(cr_, kInk);
    std::string text = l.text;
    // Takes off four bytes and adds the three of the ellipsis, so the text gets one byte shorter
    // each time round, and the loop ends when it fits or is down to four bytes.
    while (text.size() > 4 && TextWidth(cr_, text) > kPanelWidth - 10)
      text = text.substr(0, text.size() - 4) + "\u2026";
    Text(cr_, text, left + 5, y + l.size + 1);
    // Records the full text, even where the drawn one was shortened.
    contents_.titleLines.push_back(l.text);
    y += l.size + 6;
    // Rules after the project's name, the time and the aquifer.
    if (i == 0 || i == 1 || i == 3) {
      cairo_set_line_width(cr_, 0.5);
      cairo_move_to(cr_, left, y + 1);
      cairo_line_to(cr_, left + kPanelWidth, y + 1);
      cairo_stroke(cr_);
    }
  }
  contents_.titleBlock = ToOutput(left, top, kPanelWidth, height);
}

bool Drawing::Draw(std::string& error) {
  // Must come before Bands and Legend, which both index this list by band number.
  colours_ = BandColours(request_.levels);
  range_ = RangeOf(grid_);
  for (std::size_t i = 0; grid_.dewatered != nullptr && i < grid_.geometry.cells(); ++i) {
    if (grid_.dewatered[i] != 0) {
      anyDewatered_ = true;
      break;
    }
  }
  for (int i = 1; i <= field_.pumpingWellCount; ++i)
    anyInjection_ = anyInjection_ || field_.pumpingWell(i).discharge < 0;
  // Sets the frame that all the later steps place themselves by, so it comes first.
  Layout();
  cairo_set_source_rgb(cr_, 1, 1, 1);
  cairo_paint(cr_);
  Bands();
  Contours(error);
  // Contours reports failure only through this text, so `error` must be empty when Draw is called;
  // anything already in it would count as a failure.
  if (!error.empty()) return false;
  // Drawn after the bands and contours so that symbols and names lie on top of them.
  Wells();
  ScaleBar();
  NorthArrow();
  Axes();
  Legend();
  TitleBlock();
  return true;
}

}  // namespace

std::optional<MapFormat> MapFormatOf(std::string_view path) {
  std::string ext(platform::PathExtension(path));
  // The cast to unsigned char matters for names with non-ASCII letters: std::tolower is undefined
  // for a negative char.
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (ext == ".png") return MapFormat::Png;
  if (ext == ".svg") return MapFormat::Svg;
  if (ext == ".pdf") return MapFormat::Pdf;
  return std::nullopt;
}

// Gives one colour for each band, one more than there are levels, in the order BandOf numbers
// them. `levels` must be ascending. With none there is a single band in the palest drawdown
// colour.
std::vector<unsigned> BandColours(const std::vector<double>& levels) {
  // Sequential blues for drawdown, oranges and reds for a mound.
  static constexpr std::array<unsigned, 9> kDown = {0xffffe0, 0xedf8b1, 0xc7e9b4, 0x7fcdbb, 0x41b6c4,
                                                    0x1d91c0, 0x225ea8, 0x253494, 0x081d58};
  static constexpr std::array<unsigned, 5> kUp = {0xfff7ec, 0xfdd49e, 0xfc8d59, 0xd7301f, 0x7f0000};
  const int bands = static_cast<int>(levels.size()) + 1;
  int below = 0;  // bands wholly below 0: their upper level is at most 0
  while (below < bands - 1 && levels[static_cast<std::size_t>(below)] <= 0) ++below;
  // At least 1, because the count of bands below 0 stops short of the top band, which has no upper
  // level. For levels -2, -1, 0 and 1 there are five bands: three below and two above.
  const int above = bands - below;
  std::vector<unsigned> colours;
  colours.reserve(static_cast<std::size_t>(bands));
  for (int b = 0; b < below; ++b) {
    // Runs from 1 at the lowest band to 0 at the one next to zero, so the colour deepens away from
    // zero. Three bands get 1, 0.5 and 0.
    const double t = below == 1 ? 0.5 : static_cast<double>(below - 1 - b) / (below - 1);
    // Starts 0.15 into the ramp, so the band next to zero is already tinted rather than nearly
    // white.
    colours.push_back(Mix(kUp.data(), static_cast<int>(kUp.size()), 0.15 + 0.85 * t));
  }
  for (int b = 0; b < above; ++b) {
    const double t = above == 1 ? 0 : static_cast<double>(b) / (above - 1);
    colours.push_back(Mix(kDown.data(), static_cast<int>(kDown.size()), t));
  }
  return colours;
}

bool DrawMap(const WellField& field, const GridView& grid, const MapRequest& request, platform::ByteSink& out,
             std::string& error, MapContents* contents) {
  // Stands in when the caller wants no contents, so that the drawing code can fill them in without
  // asking.
  MapContents scratch;
  MapContents& drawn = contents != nullptr ? *contents : scratch;
  // Cleared first, so nothing from an earlier map is left in it, even when this one fails.
  drawn = MapContents{};
  Page page;
  cairo_surface_t* surface = nullptr;
  switch (request.format) {
    case MapFormat::Png:
      // The width sets the scale and the height follows: 1584 by 1224 pixels gives 2 pixels a
      // point and a page 612 points high. Another proportion changes the page's height, not its
      // width. The requested width must be above 0.
      page.pixelsPerPoint = request.width / kPageWidth;
      page.height = request.height / page.pixelsPerPoint;
      surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, request.width, request.height);
      break;
    case MapFormat::Svg:
      page.pixelsPerPoint = 2.5;
      // Vector pages have a fixed size, and the requested pixel width and height are not used.
      // `out` has to stay valid until the surface is finished.
      surface = cairo_svg_surface_create_for_stream(WriteToSink, &out, kPageWidth, kPageHeight);
      break;
    case MapFormat::Pdf:
      page.pixelsPerPoint = 2.5;
      surface = cairo_pdf_surface_create_for_stream(WriteToSink, &out, kPageWidth, kPageHeight);
      break;
  }
  std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> owned(surface, cairo_surface_destroy);
  // Cairo returns a surface object even on failure and puts the reason in its status, so the
  // status is tested rather than the pointer.
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    error = cairo_status_to_string(cairo_surface_status(surface));
    return false;
  }
  cairo_t* cr = cairo_create(surface);
  // From here on the drawing works in points for all the formats.
  if (request.format == MapFormat::Png) cairo_scale(cr, page.pixelsPerPoint, page.pixelsPerPoint);
  Drawing drawing(cr, page, field, grid, request, drawn);
  const bool drawnOk = drawing.Draw(error);
  // Read before the context is destroyed. Cairo keeps the first error on the context and ignores
  // later calls, so this one test covers the whole drawing.
  const cairo_status_t status = cairo_status(cr);
  cairo_destroy(cr);
  if (!drawnOk) return false;
  if (status != CAIRO_STATUS_SUCCESS) {
    error = cairo_status_to_string(status);
    return false;
  }
  cairo_status_t written = CAIRO_STATUS_SUCCESS;
  if (request.format == MapFormat::Png) {
    // The pixels are read directly next, so any drawing cairo still holds back must reach them
    // first.
    cairo_surface_flush(surface);
    PngOutput png{&out, false};
    // Three bytes a pixel for one row. It is owned here, outside the frames libpng may jump out
    // of, and so is freed on either result.
    std::vector<png_byte> row(static_cast<std::size_t>(request.width) * 3);
    // Pixels a point times 72 points an inch gives dots an inch: a width of 3300 pixels is
    // recorded as 300.
    if (!EncodePng(surface, page.pixelsPerPoint * 72, &png, row.data())) {
      error = "the PNG could not be made";
      return false;
    }
    if (png.failed) written = CAIRO_STATUS_WRITE_ERROR;
  } else {
    // Finishing sends what is left of the document through WriteToSink, so a failed write may show
    // only in the status read after it. Until then the output is incomplete.
    cairo_surface_finish(surface);
    written = cairo_surface_status(surface);
  }
  if (written != CAIRO_STATUS_SUCCESS) {
    // A refused write gets a plain phrase of its own; for other failures cairo's description is
    // used.
    error = written == CAIRO_STATUS_WRITE_ERROR ? "could not be written" : cairo_status_to_string(written);
    return false;
  }
  return true;
}

}  // namespace kelo::maps
