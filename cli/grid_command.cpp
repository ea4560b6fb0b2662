/*
 * Runs the grid command as a row of gates, each ending in a reported error and an exit code: the
 * options first, then the project, the layout and the computation, and last the opening of the
 * output. After that there are two paths. With GIS layers wanted, the whole grid is computed into
 * memory, passed through WriteGridLayers and then written as ASCII if asked; without them the
 * prepared computation goes straight to the sink. A failure on the ASCII side is kept in `end`, so
 * that one place at the bottom commits, discards and reports.
 */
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
  if (RefuseExtent(options.extent, extent)) return kExitUsage;
  if (options.time && !(*options.time > 0 && std::isfinite(*options.time))) {
    ReportError("--time: the time must be a positive number of days");
    return kExitUsage;
  }
  if (options.elevation && !std::isfinite(*options.elevation)) {
    ReportError("--elevation: the elevation must be a number of feet");
    return kExitUsage;
  }
  if (RefuseThreadCount(options.threads)) return kExitUsage;

  // Past this test an empty --asc implies that layers are wanted, so the branch without layers can
  // count on having an ASCII output.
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
  if (!(request.time > 0)) {
    ReportError(options.project, "the project's time steps add up to no time; give --time DAYS");
    return kExitFailure;
  }
  request.elevation = options.elevation;
  request.threads = options.threads;
  // With layers wanted, only the refusal matters here: ComputeGrid below starts from the field and
  // the layout again.
  const auto grid = GridComputation::Prepare(*field, *layout, request, message);
  if (!grid) {
    ReportError(options.project, message);
    return kExitFailure;
  }

  // The ASCII grid is staged before anything is computed, so that a path
  // that cannot be written fails at once; it is put in place only when
  // complete.
  platform::StagedFile file;
  platform::HeldStandardOutput held;
  const bool toStandardOutput = options.asc == "-";
  if (!options.asc.empty() && !toStandardOutput && !file.open(options.asc)) {
    ReportOutputError(options.asc, platform::ErrorText(file.error()));
    return kExitFailure;
  }
  // The cast gives both arms of the conditional a common type; held output and staged file are
  // different classes.
  platform::ByteSink& sink = toStandardOutput ? static_cast<platform::ByteSink&>(held) : file;

  GridEnd end = GridEnd::Completed;
  if (GridLayersWanted(options)) {
    // The layers need every value at once. They take the drawdowns (to tell
    // the dewatered cells) and make the water levels from them in place, so
    // the ASCII grid is then written from the same values.
    GridRequest drawdowns = request;
    // WriteGridLayers subtracts from the elevation itself, so values that were already water
    // levels would be converted twice.
    drawdowns.elevation = std::nullopt;
    Progress progress("grid", layout->rows);
    drawdowns.progress = [&](int rows) { progress.Update(rows); };
    auto values = ComputeGrid(*field, *layout, drawdowns, message);
    progress.Finish();
    if (!values) {
      ReportError(options.project, message);
      return kExitFailure;
    }
    const int code = WriteGridLayers(options, *field, *layout, values->values, request.time, crsWkt);
    if (code != kExitSuccess) return code;
    // Without --asc neither `file` nor `held` has been used, so there is nothing to commit or
    // release.
    if (options.asc.empty()) return kExitSuccess;
    if (!WriteAsciiGrid(*layout, *values, sink)) end = GridEnd::WriteFailed;
  } else {
    Progress progress("grid", layout->rows);
    // This is the one call that can end in InvalidAquifer, possibly with part of the output
    // already in the sink; that case therefore aborts the file and leaves `held` unreleased.
    end = WriteAsciiGrid(*grid, options.threads, sink, [&](int rows) { progress.Update(rows); });
    progress.Finish();
  }
  // Output is put in place only after a completed write. A failing release or commit becomes
  // WriteFailed and so shares the error report below.
  if (end == GridEnd::Completed && !(toStandardOutput ? held.release() : file.commit())) end = GridEnd::WriteFailed;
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
