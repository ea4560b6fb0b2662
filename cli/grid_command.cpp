#include <cmath>
#include <string>

#include "cli/cli.h"
#include "cli/commands.h"
#include "cli/grid.h"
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

  if (OutputIsInput(options.project, options.asc)) return kExitUsage;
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
  request.elevation = options.elevation;
  request.threads = options.threads;
  Progress progress("grid", layout->rows);
  request.progress = [&](int rows) { progress.Update(rows); };
  const auto values = ComputeGrid(*field, *layout, request, message);
  progress.Finish();
  if (!values) {
    ReportError(options.project, message);
    return kExitFailure;
  }
  std::string error;
  if (!platform::WriteOutput(options.asc, FormatAsciiGrid(*layout, *values, options.threads), error)) {
    ReportOutputError(options.asc, error);
    return kExitFailure;
  }
  return kExitSuccess;
}

}  // namespace kelo::cli
