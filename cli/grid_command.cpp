#include <cmath>
#include <string>

#include "cli/cli.h"
#include "cli/commands.h"
#include "cli/grid.h"
#include "cli/progress.h"
#include "cli/project_input.h"
#include "cli/report.h"
#include "platform/batch_io.h"
#include "platform/staged_file.h"
#include "simulation/drawdown_run.h"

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
  if (options.time && !(*options.time > 0 && std::isfinite(*options.time))) {
    ReportError("--time: the time must be a positive number of days");
    return kExitUsage;
  }
  if (options.elevation && !std::isfinite(*options.elevation)) {
    ReportError("--elevation: the elevation must be a number of feet");
    return kExitUsage;
  }
  // More threads than cores only cost memory and switching; 1024 is far
  // above the cores of any machine this runs on, and the same everywhere, so
  // that a script does not depend on the machine.
  if (options.threads < 0 || options.threads > kMaxGridThreads) {
    ReportError("--threads: give 0 (all cores) or a number of threads up to " + std::to_string(kMaxGridThreads));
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
  if (!(request.time > 0)) {
    ReportError(options.project, "the project's time steps add up to no time; give --time DAYS");
    return kExitFailure;
  }
  request.elevation = options.elevation;
  request.threads = options.threads;
  const auto grid = GridComputation::Prepare(*field, *layout, request, message);
  if (!grid) {
    ReportError(options.project, message);
    return kExitFailure;
  }

  // The output is staged before anything is computed, so that a path that
  // cannot be written fails at once; the grid goes to it as it is computed
  // and is put in place only when complete.
  platform::StagedFile file;
  platform::HeldStandardOutput held;
  const bool toStandardOutput = options.asc == "-";
  if (!toStandardOutput && !file.open(options.asc)) {
    ReportOutputError(options.asc, platform::ErrorText(file.error()));
    return kExitFailure;
  }
  platform::ByteSink& sink = toStandardOutput ? static_cast<platform::ByteSink&>(held) : file;
  Progress progress("grid", layout->rows);
  GridEnd end = WriteAsciiGrid(*grid, options.threads, sink, [&](int rows) { progress.Update(rows); });
  if (end == GridEnd::Completed && !(toStandardOutput ? held.release() : file.commit())) end = GridEnd::WriteFailed;
  progress.Finish();
  switch (end) {
    case GridEnd::Completed:
      return kExitSuccess;
    case GridEnd::InvalidAquifer:
      file.abort();
      ReportError(options.project, kInvalidAquiferText);
      return kExitFailure;
    case GridEnd::WriteFailed:
      break;
  }
  file.abort();
  const int error = toStandardOutput ? held.error() : file.error();
  ReportOutputError(options.asc, error != 0 ? platform::ErrorText(error) : std::string("could not be written"));
  return kExitFailure;
}

}  // namespace kelo::cli
