#include <cmath>
#include <string>

#include "cli/cli.h"
#include "cli/commands.h"
#include "cli/grid.h"
#include "cli/grid_layers.h"
#include "cli/progress.h"
#include "cli/project_input.h"
#include "cli/report.h"
#include "platform/batch_io.h"

namespace kelo::cli {

int GridCommand(const GridOptions& options) {
  // What the command line got wrong, before any file is read.
  if (!(options.cell > 0) || !std::isfinite(options.cell)) {
    ReportError("--cell: the cell size must be a positive number of feet");
    return kExitUsage;
  }
  std::optional<GridExtent> extent;
  if (!options.extent.empty()) {
    const auto& e = options.extent;
    extent = GridExtent{e[0], e[1], e[2], e[3]};
    if (!std::isfinite(e[0]) || !std::isfinite(e[1]) || !std::isfinite(e[2]) || !std::isfinite(e[3]) ||
        !(e[2] > e[0]) || !(e[3] > e[1])) {
      ReportError("--extent: give XMIN YMIN XMAX YMAX with XMAX above XMIN and YMAX above YMIN");
      return kExitUsage;
    }
  }
  if (options.time && !std::isfinite(*options.time)) {
    ReportError("--time: the time must be a number of days");
    return kExitUsage;
  }
  if (options.elevation && !std::isfinite(*options.elevation)) {
    ReportError("--elevation: the elevation must be a number of feet");
    return kExitUsage;
  }

  if (options.asc.empty() && !GridLayersWanted(options)) {
    ReportError("grid: give at least one of --asc, --tif, --contours and --wells");
    return kExitUsage;
  }
  std::string crsWkt;
  if (const int code = CheckGridLayers(options, crsWkt); code != kExitSuccess) return code;
  if (!options.asc.empty() && OutputIsInput(options.project, options.asc)) return kExitUsage;
  const auto field = ReadProject(options.project);
  if (!field) return kExitFailure;
  std::string message;
  const auto layout = LayoutGrid(*field, options.cell, extent, message);
  if (!layout) {
    ReportError(options.project, message);
    return kExitFailure;
  }
  GridRequest request;
  request.time = options.time ? *options.time : LastStepTime(*field);
  // The layers take the drawdowns and make the water levels from them.
  request.elevation = GridLayersWanted(options) ? std::nullopt : options.elevation;
  request.threads = options.threads;
  Progress progress("grid", layout->rows);
  request.progress = [&](int rows) { progress.Update(rows); };
  auto values = ComputeGrid(*field, *layout, request, message);
  progress.Finish();
  if (!values) {
    ReportError(options.project, message);
    return kExitFailure;
  }
  if (GridLayersWanted(options)) {
    const int code = WriteGridLayers(options, *field, *layout, values->values, request.time, crsWkt);
    if (code != kExitSuccess) return code;
  }
  std::string error;
  if (!options.asc.empty() &&
      !platform::WriteOutput(options.asc, FormatAsciiGrid(*layout, *values, options.threads), error)) {
    ReportOutputError(options.asc, error);
    return kExitFailure;
  }
  return kExitSuccess;
}

}  // namespace kelo::cli
