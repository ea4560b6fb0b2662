/*
 * Draws a project's drawdown as a contour map in PNG, SVG or PDF. MapCommand settles format, size
 * and the other options first, then loads GDAL, reads the project and fixes the time, on which the
 * default extent depends. The extent gives the cell size, the two give the layout, and the
 * computed drawdowns give the range from which the contour levels are chosen. Drawing comes last,
 * into held standard output or a staged file, so that a failed map is not released or committed.
 */
#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include "app/app.h"
#include "cli/cli.h"
#include "cli/commands.h"
#include "cli/grid.h"
#include "cli/grid_layers.h"
#include "cli/progress.h"
#include "cli/project_input.h"
#include "cli/report.h"
#include "maps/gdal.h"
#include "maps/map.h"
#include "platform/batch_io.h"
#include "platform/staged_file.h"
#include "simulation/drawdown_run.h"
#include "simulation/kernel.h"

namespace kelo::cli {

namespace {

// Cells across the longer side of the map without --cell.
constexpr double kDefaultCellsAcross = 400;

// WIDTH or WIDTHxHEIGHT; a lone width keeps the Letter page's proportions.
bool ParseSize(const std::string& text, int& width, int& height) {
  const char* begin = text.data();
  const char* end = begin + text.size();
  // from_chars accepts no leading space or plus sign. It does read a minus, which the range test
  // at the end refuses.
  auto [next, ec] = std::from_chars(begin, end, width);
  if (ec != std::errc()) return false;
  // "800" ends here and gets its height from the proportions. "800x600" stops at the x and goes on
  // to the height, while "800x600px" is refused because text is left over.
  if (next == end) {
    height = static_cast<int>(std::lround(width * static_cast<double>(maps::kDefaultHeight) / maps::kDefaultWidth));
  } else {
    if (*next != 'x' && *next != 'X') return false;
    auto [last, ec2] = std::from_chars(next + 1, end, height);
    if (ec2 != std::errc() || last != end) return false;
  }
  // A height derived from a lone width is held to the same limits as one that was given.
  return width >= 200 && height >= 150 && width <= maps::kMaxSide && height <= maps::kMaxSide;
}

std::string ProjectName(const std::string& path) {
  // Text after the last slash, or the whole path when there is none.
  std::string name = path.substr(path.find_last_of('/') == std::string::npos ? 0 : path.find_last_of('/') + 1);
  const std::size_t dot = name.rfind('.');
  // Only the last extension goes: "a/b.c.dat" becomes "b.c". A name whose only dot comes first,
  // such as ".field", is kept whole.
  if (dot != std::string::npos && dot > 0) name.erase(dot);
  return name;
}

// The wells' box with a margin: a quarter of its longer side, or more where
// the cone reaches further (out to where u = 1 for the longest-pumping
// well, at most twice the box's side; a lone well's whole cone).
std::optional<GridExtent> DefaultExtent(const WellField& field, double time) {
  if (field.pumpingWellCount < 1) return std::nullopt;
  // Starts at the first well and not at zero, which would pull the origin into the box.
  GridExtent e{field.pumpingWell(1).x, field.pumpingWell(1).y, field.pumpingWell(1).x, field.pumpingWell(1).y};
  double longest = 0;
  for (int i = 1; i <= field.pumpingWellCount; ++i) {
    const PumpingWell& w = field.pumpingWell(i);
    e.xMin = std::min(e.xMin, w.x);
    e.yMin = std::min(e.yMin, w.y);
    e.xMax = std::max(e.xMax, w.x);
    e.yMax = std::max(e.yMax, w.y);
    // A well's pumping before the project's start counts too: 30 days before and a time of 10 make
    // 40.
    longest = std::max(longest, w.daysBefore + time);
  }
  const RunAquifer aquifer = AquiferOfRun(field);
  const double side = std::max(e.xMax - e.xMin, e.yMax - e.yMin);
  double reach = 0;
  if (aquifer.valid && aquifer.storage > 0 && longest > 0) {
    // The distance at which u is 1. With a transmissivity of 1000, 10 days and kTimeFactor times
    // storage equal to 1, it is the root of 10000, or 100 feet.
    reach = std::sqrt(aquifer.transmissivity * longest / (kTimeFactor * aquifer.storage));
  }
  // A single well, or wells at one point, have side 0; the cap would then make the reach 0, so it
  // is left out.
  if (side > 0) reach = std::min(reach, 2 * side);
  // For wells 1000 feet apart the margin thus lies between 250 and 2000 feet.
  double margin = std::max(0.25 * side, reach);
  // Reached, for example, by a lone well in an aquifer that gives no reach: the margin is then 100
  // feet, for a box 200 feet wide.
  if (!(margin > 0) || !std::isfinite(margin)) margin = std::max(side, 100.0);
  e.xMin -= margin;
  e.yMin -= margin;
  e.xMax += margin;
  e.yMax += margin;
  return e;
}

}  // namespace

int MapCommand(const MapOptions& options) {
  std::string formatText = options.format;
  std::optional<maps::MapFormat> format;
  if (!formatText.empty()) {
    // The cast matters because tolower is undefined for negative char values.
    for (char& c : formatText) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // Made into a file name so that --format and the output's extension share one lookup.
    format = maps::MapFormatOf("map." + formatText);
    if (!format) {
      ReportError("--format: give png, svg or pdf");
      return kExitUsage;
    }
  } else {
    format = maps::MapFormatOf(options.output);
    if (!format) {
      ReportError(options.output == "-" ? "map: give --format for standard output"
                                        : options.output + ": give a .png, .svg or .pdf file, or --format");
      return kExitUsage;
    }
  }
  maps::MapRequest request;
  request.format = *format;
  if (!options.size.empty()) {
    if (*format != maps::MapFormat::Png) {
      ReportError("--size: the size is of a PNG; an SVG or a PDF is a Letter page");
      return kExitUsage;
    }
    if (!ParseSize(options.size, request.width, request.height)) {
      ReportError("--size: give WIDTH or WIDTHxHEIGHT in pixels, from 200x150 to " + std::to_string(maps::kMaxSide) +
                  "x" + std::to_string(maps::kMaxSide));
      return kExitUsage;
    }
  }
  if (options.time && options.step) {
    ReportError("map: give --time or --step, not both");
    return kExitUsage;
  }
  if (options.time && (!std::isfinite(*options.time) || !(*options.time > 0))) {
    ReportError("--time: the time must be a positive number of days");
    return kExitUsage;
  }
  if (RefuseThreadCount(options.threads)) return kExitUsage;
  if (options.cell && (!(*options.cell > 0) || !std::isfinite(*options.cell))) {
    ReportError("--cell: the cell size must be a positive number of feet");
    return kExitUsage;
  }
  if (options.interval && (!(*options.interval > 0) || !std::isfinite(*options.interval))) {
    ReportError("--interval: the contour interval must be a positive number of feet");
    return kExitUsage;
  }
  std::optional<GridExtent> extent;
  if (RefuseExtent(options.extent, extent)) return kExitUsage;
  if (OutputIsInput(options.project, options.output)) return kExitUsage;
  // GDAL makes the contour lines; it is loaded only by the commands that
  // need it, and a failure is reported before anything is computed.
  if (const auto failure = maps::GdalLoadFailure()) {
    ReportError("map", "the contour lines cannot be drawn: " + *failure);
    return kExitFailure;
  }

  const auto field = ReadProject(options.project);
  if (!field) return kExitFailure;
  double time = LastStepTime(*field);
  if (options.step) {
    // Steps count from 1, so --step 1 is the end of the first step, not the start.
    if (*options.step < 1 || *options.step > field->stepCount) {
      ReportError(options.project, "the project has " + std::to_string(field->stepCount) +
                                       (field->stepCount == 1 ? " time step" : " time steps") + "; --step " +
                                       std::to_string(*options.step) + " is not one of them");
      return kExitFailure;
    }
    time = 0;
    // With steps of 10 days, --step 3 adds up to day 30.
    for (int k = 0; k < *options.step; ++k) time += field->stepDays;
  } else if (options.time) {
    time = *options.time;
  }
  if (!(time > 0)) {
    ReportError(options.project, "the project's time steps add up to no time; give --time DAYS");
    return kExitFailure;
  }
  // Needs the final time, since the cone's reach grows with it.
  if (!extent) extent = DefaultExtent(*field, time);
  if (!extent) {
    ReportError(options.project, "the project has no pumping wells to place the map around; give --extent");
    return kExitFailure;
  }
  // A given --extent was already checked for this; here it catches a box derived from the wells.
  if (!std::isfinite(extent->xMin) || !std::isfinite(extent->yMin) || !std::isfinite(extent->xMax) ||
      !std::isfinite(extent->yMax)) {
    ReportError(options.project, "the wells' coordinates give no usable extent; give --extent");
    return kExitFailure;
  }
  // Wells 1000 feet apart with a margin of 250 make a side of 1500, and so cells of 3.75 feet.
  const double cell = options.cell
                          ? *options.cell
                          : std::max(extent->xMax - extent->xMin, extent->yMax - extent->yMin) / kDefaultCellsAcross;
  std::string message;
  const auto layout = LayoutGrid(*field, cell, extent, message);
  if (!layout) {
    ReportError(options.project, message);
    return kExitFailure;
  }

  // No elevation is set, so the values are drawdowns, as DewateredCells requires.
  GridRequest gridRequest;
  gridRequest.time = time;
  gridRequest.threads = options.threads;
  Progress progress("map", layout->rows);
  gridRequest.progress = [&](int rows) { progress.Update(rows); };
  const auto values = ComputeGrid(*field, *layout, gridRequest, message);
  progress.Finish();
  if (!values) {
    ReportError(options.project, message);
    return kExitFailure;
  }
  if (RefuseNonFinite(options.project, values->values)) return kExitFailure;
  const std::vector<std::uint8_t> dewatered = DewateredCells(*field, values->values);
  maps::GridView grid;
  grid.geometry = GeometryOf(*layout);
  // The view borrows both arrays, which therefore have to live until DrawMap returns.
  grid.values = values->values.data();
  grid.dewatered = dewatered.empty() ? nullptr : dewatered.data();

  if (const auto range = maps::RangeOf(grid)) {
    request.interval = options.interval ? *options.interval : maps::RoundInterval(*range);
    const auto levels = maps::ContourLevels(*range, request.interval, message);
    if (!levels) {
      ReportError("--interval: " + message);
      return kExitUsage;
    }
    request.levels = *levels;
  } else if (options.interval) {
    // Without a range there are no levels, but a given interval is still passed on to the map.
    request.interval = *options.interval;
  }
  request.projectName = options.title.empty() ? ProjectName(options.project) : options.title;
  request.software = "Kelo " + versionText;
  request.time = time;

  std::string error;
  if (options.output == "-") {
    platform::HeldStandardOutput held;
    // The order of the two calls counts: release runs only once the whole map has been drawn.
    if (!maps::DrawMap(*field, grid, request, held, error) || !held.release()) {
      ReportOutputError("-", error.empty() ? platform::ErrorText(held.error()) : error);
      return kExitFailure;
    }
    return kExitSuccess;
  }
  platform::StagedFile file;
  if (!file.open(options.output)) {
    ReportOutputError(options.output, platform::ErrorText(file.error()));
    return kExitFailure;
  }
  if (!maps::DrawMap(*field, grid, request, file, error) || !file.commit()) {
    // The error is read before abort is called. A file error takes precedence over DrawMap's text,
    // and a fixed phrase stands in when both are missing.
    const std::string what = file.error() != 0 ? platform::ErrorText(file.error()) : error;
    file.abort();
    ReportOutputError(options.output, what.empty() ? "could not be written" : what);
    return kExitFailure;
  }
  return kExitSuccess;
}

}  // namespace kelo::cli
