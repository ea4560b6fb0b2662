/*
 * Carries out the run command: it checks the options, loads the project, checks that the project
 * can be run, and only then writes the requested outputs. Wrong options end with the usage code
 * before the project is read; later problems end with the failure code. Outputs go through one
 * helper, which picks the destination and turns the result into a message. They are written in a
 * fixed order, report, X,Y,Z, time-drawdown, table, and the first failure skips the rest while
 * leaving earlier ones in place.
 */
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <functional>
#include <string>
#include <string_view>

#include "cli/cli.h"
#include "cli/commands.h"
#include "cli/progress.h"
#include "cli/project_input.h"
#include "cli/report.h"
#include "platform/batch_io.h"
#include "platform/staged_file.h"
#include "platform/system.h"
#include "simulation/drawdown_table.h"
#include "simulation/outputs.h"

namespace kelo::cli {

namespace {

// Strips spaces only, not tabs. The result points into the caller's characters, so it must not
// outlive them.
std::string_view Trimmed(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

std::string Steps(int count) { return std::to_string(count) + (count == 1 ? " time step" : " time steps"); }

// What the full-screen run asks for before it computes anything.
std::string MissingForRun(const WellField& field) {
  std::string missing;
  auto add = [&](std::string_view what) {
    if (!missing.empty()) missing += ", ";
    missing += what;
  };
  if (field.pumpingWellCount < 1) add("no pumping wells");
  if (field.observationPointCount < 1) add("no observation points");
  if (field.aquiferType == AquiferType::None) add("no aquifer");
  // An empty result means the run can go ahead. With wells but no points and no aquifer the text
  // is "the project has no observation points, no aquifer; a run needs all three".
  return missing.empty() ? "" : "the project has " + missing + "; a run needs all three";
}

// Writes one output to `path` (through a temporary file) or to standard
// output for "-"; reports a failure, after clearing `progress` if given.
template <typename Write>
bool WriteOne(const std::string& project, const std::string& path, Write write, Progress* progress = nullptr) {
  // `write` is called with one argument for standard output and with two for a file, so callers
  // pass lambdas that forward whatever they are given.
  RunEnd end;
  int error = 0;
  if (path == "-") {
    // Sent only when complete: a run that fails part way sends nothing.
    platform::HeldStandardOutput held;
    end = write(held);
    // Output that was computed in full can still fail on its way out, so a failed release counts
    // as a write failure.
    if (end == RunEnd::Completed && !held.release()) end = RunEnd::WriteFailed;
    error = held.error();
  } else {
    end = write(path, error);
  }
  // The bar has to go before anything is reported, since both use standard error.
  if (progress != nullptr) progress->Finish();
  switch (end) {
    case RunEnd::Completed:
      return true;
    case RunEnd::InvalidAquifer:
      ReportError(project, kInvalidAquiferText);
      return false;
    case RunEnd::Stopped:
    case RunEnd::WriteFailed:
      break;
  }
  // A failure that left no error code is reported as a general I/O error, so the message still has
  // a reason.
  ReportOutputError(path, platform::ErrorText(error != 0 ? error : EIO));
  return false;
}

}  // namespace

namespace {

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  // The length test must come first: this form of std::equal reads as many characters from `b` as
  // `a` has. The casts matter because tolower is undefined for negative char values.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

// "no observation point is named ..." and the first few names there are.
std::string NoSuchPoint(const WellField& field, std::string_view name) {
  constexpr int kListed = 8;
  std::string text = "no observation point is named \"" + std::string(name) + "\"; the project has ";
  const int count = field.observationPointCount;
  for (int i = 1; i <= std::min(count, kListed); ++i) {
    if (i > 1) text += ", ";
    text += '"';
    text += Trimmed(field.observationPoint(i).name);
    text += '"';
  }
  // With 11 points, 8 are listed and the text ends in "and 3 more".
  if (count > kListed) text += " and " + std::to_string(count - kListed) + " more";
  return text;
}

}  // namespace

// An exact match wins wherever it stands in the list; otherwise a match in other case counts only
// if it is the sole one. For "Pw1", a list of "PW1" and "pw1" gives 0. Numbers start at 1, which
// leaves 0 free for no match or an ambiguous one.
int FindObservationPoint(const WellField& field, std::string_view name) {
  const std::string_view wanted = Trimmed(name);
  int inOtherCase = 0, otherCaseMatches = 0;
  for (int i = 1; i <= field.observationPointCount; ++i) {
    const std::string_view candidate = Trimmed(field.observationPoint(i).name);
    if (candidate == wanted) return i;
    if (SameIgnoringCase(candidate, wanted) && otherCaseMatches++ == 0) inOtherCase = i;
  }
  return otherCaseMatches == 1 ? inOtherCase : 0;
}

int RunCommand(const RunOptions& options) {
  if (options.xyz.empty() && options.dat.empty() && options.report.empty() && options.csv.empty()) {
    ReportError("run: give at least one of --xyz, --dat, --report and --csv");
    return kExitUsage;
  }
  // True when just one of the two is given; which one is empty then selects the message.
  if (options.dat.empty() != options.point.empty()) {
    ReportError(options.dat.empty() ? "run: --point goes with --dat" : "run: --dat needs --point NAME");
    return kExitUsage;
  }
  // Each comparison adds 0 or 1, so the sum is the number of outputs sent to standard output.
  if ((options.xyz == "-") + (options.dat == "-") + (options.report == "-") + (options.csv == "-") > 1) {
    ReportError("run: only one output can go to standard output (-)");
    return kExitUsage;
  }

  // Every output is compared with the project before the first one is written.
  for (const std::string* output : {&options.xyz, &options.dat, &options.report, &options.csv}) {
    if (!output->empty() && OutputIsInput(options.project, *output)) return kExitUsage;
  }
  const auto field = ReadProject(options.project);
  if (!field) return kExitFailure;
  if (const std::string missing = MissingForRun(*field); !missing.empty()) {
    ReportError(options.project, missing);
    return kExitFailure;
  }
  // An X,Y,Z file is of one time step, the last unless --step names one; a
  // time-drawdown file needs at least three, as in the menus.
  const int xyzStep = options.step == 0 ? field->stepCount : options.step;
  if (!options.xyz.empty() && xyzStep > field->stepCount) {
    ReportError(options.project, "the project has " + Steps(field->stepCount) + "; there is no step " +
                                     std::to_string(xyzStep) + " for --step");
    return kExitFailure;
  }
  // Stays 0 unless a time-drawdown file is wanted, and only that branch below reads it.
  int point = 0;
  if (!options.dat.empty()) {
    if (field->stepCount < 3) {
      ReportError(options.project,
                  "the project has " + Steps(field->stepCount) + "; a time-drawdown file needs at least 3 time steps");
      return kExitFailure;
    }
    point = FindObservationPoint(*field, options.point);
    if (point == 0) {
      ReportError(options.project, NoSuchPoint(*field, options.point));
      return kExitFailure;
    }
  }

  if (!options.report.empty()) {
    // The report of a large field runs to gigabytes: it shows its progress.
    const platform::ClockTime printed = platform::Now();
    Progress progress("report", field->stepCount);
    const std::function<void(int)> stepDone = [&](int step) { progress.Update(step); };
    const bool done = WriteOne(
        options.project, options.report,
        [&](auto&&... out) { return WriteReport(*field, options.title, printed, out..., stepDone); }, &progress);
    if (!done) return kExitFailure;
  }
  if (!options.xyz.empty()) {
    const bool done = WriteOne(options.project, options.xyz,
                               [&](auto&&... out) { return WriteXyzFile(*field, xyzStep, options.elevation, out...); });
    if (!done) return kExitFailure;
  }
  if (!options.dat.empty()) {
    const bool done = WriteOne(options.project, options.dat,
                               [&](auto&&... out) { return WriteTimeDrawdownFile(*field, point, out...); });
    if (!done) return kExitFailure;
  }
  if (!options.csv.empty()) {
    const bool done =
        WriteOne(options.project, options.csv, [&](auto&&... out) { return WriteDrawdownTable(*field, out...); });
    if (!done) return kExitFailure;
  }
  return kExitSuccess;
}

}  // namespace kelo::cli
