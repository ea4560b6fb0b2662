// The drawdown map: filled contour bands on a colour scale, labelled contour
// lines, the pumping wells with their names and rates, the observation
// points, axes in feet, a scale bar, a north arrow, the legend and a title
// block, drawn with cairo. One drawing gives the PNG, the SVG and the PDF.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "maps/grid_view.h"
#include "platform/staged_file.h"
#include "wellfield/wellfield.h"

namespace kelo::maps {

enum class MapFormat { Png, Svg, Pdf };

// By the extension (.png, .svg, .pdf, any letter case); empty for any other.
std::optional<MapFormat> MapFormatOf(std::string_view path);

// A PNG is Letter landscape at 150 dots an inch unless told otherwise; an SVG
// or a PDF is that page in points (792 x 612).
inline constexpr int kDefaultWidth = 1650;
inline constexpr int kDefaultHeight = 1275;
inline constexpr int kMaxSide = 10000;

struct MapRequest {
  MapFormat format = MapFormat::Png;
  int width = kDefaultWidth;  // pixels of a PNG
  int height = kDefaultHeight;
  std::vector<double> levels;  // the contour levels, lowest first
  double interval = 1;         // ft, between levels
  std::string projectName;
  std::string software;  // "Kelo 3.2", at the foot of the title block
  double time = 0;       // days into the run
};

struct Box {
  double x = 0, y = 0, width = 0, height = 0;  // pixels of a PNG (points of an SVG or PDF), y down
};

// What was drawn where, for the tests and for a caller that wants to say it.
struct MapContents {
  Box frame;       // the map itself
  Box legend;      // the colour scale and the symbols
  Box titleBlock;  // the boxed lines at the lower right
  std::vector<std::string> titleLines;
  std::vector<std::string> legendLines;
  std::vector<Box> swatches;  // the colour scale's boxes, lowest band first
  int contourLines = 0;       // polylines drawn
};

// The colours (0xRRGGBB) of the bands between `levels`, one more than there
// are levels, lowest first: pale for small drawdowns, deep blue for large
// ones; a band wholly below 0 (the mound of an injection well) in warm
// colours, deeper the further below.
std::vector<unsigned> BandColours(const std::vector<double>& levels);

// Draws the map of `grid` and writes it to `out`. False with `error` set when
// cairo could not draw it or `out` refused the bytes.
bool DrawMap(const WellField& field, const GridView& grid, const MapRequest& request, platform::ByteSink& out,
             std::string& error, MapContents* contents = nullptr);

}  // namespace kelo::maps
