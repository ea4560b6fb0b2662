// What `kelo grid` and `kelo map` share on top of the grid's values: the
// refusal of values that are not finite, the dewatered cells, the grid as
// the maps library sees it, and the GIS layers of `kelo grid`.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "cli/grid.h"
#include "maps/grid_view.h"
#include "wellfield/wellfield.h"

namespace kelo::cli {

// True, with the run's message reported against `project`, when a value is
// infinite or not a number: such a project is refused as `kelo run` refuses
// it, and nothing is written.
bool RefuseNonFinite(const std::string& project, const std::vector<double>& values);

// The --extent option's XMIN YMIN XMAX YMAX into `extent` (left empty when
// the option was not given); true, with the refusal reported, when they
// are not finite or do not enclose an area.
bool RefuseExtent(const std::vector<double>& values, std::optional<GridExtent>& extent);

// True, with the refusal reported, when --threads is not 0 (all cores) to
// kMaxGridThreads.
bool RefuseThreadCount(int threads);

// 1 for each cell of an unconfined aquifer whose drawdown reaches the
// saturated thickness; empty for a confined aquifer.
std::vector<std::uint8_t> DewateredCells(const WellField& field, const std::vector<double>& drawdowns);

maps::GridGeometry GeometryOf(const GridLayout& layout);

// Whether the command asks for a GIS layer (the .prj of the ASCII grid with
// --crs among them).
bool GridLayersWanted(const GridOptions& options);

// The command line's part of the layers, before any file is read: the
// outputs' formats, the interval, that GDAL can be loaded when a layer or a
// coordinate system is asked for, and the coordinate system (its WKT into
// `crsWkt`). kExitSuccess, or the exit code with the refusal reported.
int CheckGridLayers(const GridOptions& options, std::string& crsWkt);

// Writes the layers from the grid's drawdowns (computed without an
// elevation); with --elevation the values are then turned into water levels
// in place, as the ASCII grid shows them. kExitSuccess, or the exit code
// with the failure reported.
int WriteGridLayers(const GridOptions& options, const WellField& field, const GridLayout& layout,
                    std::vector<double>& values, double time, const std::string& crsWkt);

}  // namespace kelo::cli
