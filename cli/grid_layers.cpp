/*
 * Checks the options that the grid and map commands have in common and turns a computed grid into
 * GIS files. CheckGridLayers comes before the project is read and yields the coordinate system's
 * WKT, which WriteGridLayers later needs. WriteGridLayers works on the caller's drawdowns: it
 * refuses non-finite values, marks the dewatered cells, converts to water levels if asked, and
 * only then writes. The Refuse functions return true when the command must stop, with the error
 * already reported.
 */
#include "cli/grid_layers.h"

#include <cmath>

#include "cli/cli.h"
#include "cli/report.h"
#include "maps/gdal.h"
#include "maps/layers.h"
#include "simulation/drawdown_run.h"

namespace kelo::cli {

bool RefuseNonFinite(const std::string& project, const std::vector<double>& values) {
  if (AllFinite(values.data(), values.size())) return false;
  ReportError(project, kInvalidAquiferText);
  return true;
}

bool RefuseExtent(const std::vector<double>& values, std::optional<GridExtent>& extent) {
  // Cleared first, so that an extent left from before cannot pass for one given on the command
  // line.
  extent.reset();
  if (values.empty()) return false;
  // The list must be empty or hold four numbers; its length is not tested here.
  const auto& e = values;
  if (!std::isfinite(e[0]) || !std::isfinite(e[1]) || !std::isfinite(e[2]) || !std::isfinite(e[3]) ||
      !(e[2] > e[0]) || !(e[3] > e[1])) {
    ReportError("--extent: give XMIN YMIN XMAX YMAX with XMAX above XMIN and YMAX above YMIN");
    return true;
  }
  extent = GridExtent{e[0], e[1], e[2], e[3]};
  return false;
}

bool RefuseThreadCount(int threads) {
  // More threads than cores only cost memory and switching; the bound is far
  // above the cores of any machine this runs on, and the same everywhere, so
  // that a script does not depend on the machine.
  if (threads >= 0 && threads <= kMaxGridThreads) return false;
  ReportError("--threads: give 0 (all cores) or a number of threads up to " + std::to_string(kMaxGridThreads));
  return true;
}

std::vector<std::uint8_t> DewateredCells(const WellField& field, const std::vector<double>& drawdowns) {
  if (field.aquiferType != AquiferType::Unconfined) return {};
  // A corrected drawdown never exceeds the thickness: it is the thickness
  // itself where the aquifer is dewatered.
  const double thickness = field.aquifer.thickness;
  std::vector<std::uint8_t> dewatered(drawdowns.size());
  // With a thickness of 50 feet, a drawdown of 50 gives 1 and one of 49.9 gives 0.
  for (std::size_t i = 0; i < drawdowns.size(); ++i) dewatered[i] = drawdowns[i] >= thickness ? 1 : 0;
  return dewatered;
}

maps::GridGeometry GeometryOf(const GridLayout& layout) {
  return {layout.columns, layout.rows, layout.xLower, layout.yLower, layout.cell};
}

bool GridLayersWanted(const GridOptions& options) {
  return !options.tif.empty() || !options.contours.empty() || !options.wells.empty() ||
         (!options.crs.empty() && !options.asc.empty() && options.asc != "-");
}

int CheckGridLayers(const GridOptions& options, std::string& crsWkt) {
  struct Output {
    const char* option;
    // A reference into `options`, which outlives the loop.
    const std::string& path;
    bool vector;
  };
  for (const Output& o : {Output{"--tif", options.tif, false}, Output{"--contours", options.contours, true},
                          Output{"--wells", options.wells, true}}) {
    if (o.path.empty()) continue;
    if (o.path == "-") {
      ReportError(std::string(o.option) + ": GIS layers are written to files, not to standard output");
      return kExitUsage;
    }
    if (o.vector && !maps::VectorFormatOf(o.path)) {
      ReportError(o.path, "give a .gpkg, .geojson or .shp file for " + std::string(o.option));
      return kExitUsage;
    }
    if (OutputIsInput(options.project, o.path)) return kExitUsage;
  }
  // Outside GeoPackage the observation wells go to a second file with a derived name, and that
  // name must not be the project's either.
  if (const auto format = maps::VectorFormatOf(options.wells);
      format && *format != maps::VectorFormat::GeoPackage &&
      OutputIsInput(options.project, maps::ObservationLayerPath(options.wells))) {
    return kExitUsage;
  }
  if (options.interval && (!(*options.interval > 0) || !std::isfinite(*options.interval))) {
    ReportError("--interval: the contour interval must be a positive number of feet");
    return kExitUsage;
  }
  // GDAL writes the layers and knows the coordinate systems; it is loaded
  // only now that it is needed, and a failure is reported before anything
  // is read or computed.
  if (GridLayersWanted(options) || !options.crs.empty()) {
    if (const auto failure = maps::GdalLoadFailure()) {
      // Names the first layer option given. When none was, only --crs can have led here, alone or
      // through the .prj file of --asc.
      const char* option = !options.tif.empty()        ? "--tif"
                           : !options.contours.empty() ? "--contours"
                           : !options.wells.empty()    ? "--wells"
                                                       : "--crs";
      ReportError(option, *failure);
      return kExitFailure;
    }
  }
  crsWkt.clear();
  if (!options.crs.empty()) {
    std::string message;
    const auto wkt = maps::CoordinateSystemWkt(options.crs, message);
    if (!wkt) {
      ReportError("--crs: " + message);
      return kExitUsage;
    }
    crsWkt = *wkt;
  }
  return kExitSuccess;
}

int WriteGridLayers(const GridOptions& options, const WellField& field, const GridLayout& layout,
                    std::vector<double>& values, double time, const std::string& crsWkt) {
  if (RefuseNonFinite(options.project, values)) return kExitFailure;
  // Must come before the conversion below, since the test compares drawdowns with the thickness.
  // At thickness 50 and elevation 100, a drawdown of 12 becomes a level of 88, which would then
  // count as dewatered.
  const std::vector<std::uint8_t> dewatered = DewateredCells(field, values);
  if (options.elevation) {
    const double z = *options.elevation;
    // Changes the caller's vector: GridCommand writes its ASCII grid from these same numbers
    // afterwards.
    for (double& v : values) v = z - v;
  }
  maps::GridView grid;
  grid.geometry = GeometryOf(layout);
  // The view only points into `values` and `dewatered`; both must stay alive and unresized while
  // it is used.
  grid.values = values.data();
  grid.dewatered = dewatered.empty() ? nullptr : dewatered.data();
  const char* quantity = options.elevation ? "level_ft" : "drawdown_ft";

  // The failure carries its own file name, which is reported instead of the option's path.
  auto failed = [](const std::optional<maps::LayerFailure>& failure) {
    if (!failure) return false;
    ReportOutputError(failure->file, failure->what);
    return true;
  };
  if (!options.tif.empty() && failed(maps::WriteGeoTiff(grid, crsWkt, quantity, options.tif))) return kExitFailure;
  if (!options.contours.empty()) {
    std::vector<double> levels;
    // Without a range `levels` stays empty, and the contour file is still written, with no levels
    // to draw.
    if (const auto range = maps::RangeOf(grid)) {
      std::string message;
      const double interval = options.interval ? *options.interval : maps::RoundInterval(*range);
      const auto found = maps::ContourLevels(*range, interval, message);
      // A usage error can still arise this late, because the interval can be judged only against
      // the computed range. A GeoTIFF asked for has been written by then.
      if (!found) {
        ReportError("--interval: " + message);
        return kExitUsage;
      }
      levels = *found;
    }
    if (failed(maps::WriteContours(grid, levels, crsWkt, quantity, options.contours))) return kExitFailure;
  }
  if (!options.wells.empty() && failed(maps::WriteWellLayers(field, time, crsWkt, options.wells))) return kExitFailure;
  // The same condition as the last clause of GridLayersWanted; the two must change together, or
  // the .prj file would be skipped or written without the GDAL check.
  if (!crsWkt.empty() && !options.asc.empty() && options.asc != "-" &&
      failed(maps::WriteProjectionFile(crsWkt, options.asc))) {
    return kExitFailure;
  }
  return kExitSuccess;
}

}  // namespace kelo::cli
